#include "dtm/documents/DataSetValidity.h"

#include "dtm/DtmContext.h"
#include "interfaces/DtmServices.h"
#include "parameters/PositionerParameterHandler.h"
#include "support/VariantConversion.h"

bool IsDataSetValid(DtmContext& dtm) {
    CqvFDT_ParameterHandlerImpl& parameters = dtm.ParameterHandler();
    for (const ParInfo& parameter : parameters.Records()) {
        long flags = 0;
        parameters.ValidateValue(CFdtVariant(parameter.m_lId), parameter.m_vValue, &flags);
        if (flags & PARAM_RANGE_ERROR) {
            dtm.Trace(dtm.ToolkitText(ToolkitMessage::InvalidParameters));
            return false;
        }
    }
    return true;
}

CFdtVariant ValidatedValue(const CqvFDT_ParameterHandlerImpl& parameters, const ParInfo& parameter,
                           const VARIANT& value) {
    CFdtVariant converted = ConvertedStrictly(value, parameter.m_vtDataType);
    if (parameters.FlagsWithValue(parameter.m_lId, converted) & PARAM_RANGE_ERROR) Throw(E_FAIL);
    return converted;
}

void InitParameterTable(DtmContext& dtm, PositionerParameterHandler& parameters) {
    if (dtm.Setup().dataSetText.empty()) Throw(E_UNEXPECTED);
    parameters.RemoveAllParameters();
    parameters.InitParameters();
    Attempt([&] { parameters.RecalculateRelations(ValueSource::DataSet); });

    for (const ParInfo& parameter : parameters.Records()) {
        const bool outOfRange = parameters.FlagsWithValue(parameter.m_lId, parameter.m_vValue) & PARAM_RANGE_ERROR;
        const ULONG flags = WithFlag(parameter.m_lFlags, PARAM_RANGE_ERROR, outOfRange) | PARAM_CHANGED;
        if (flags != parameter.m_lFlags) parameters.SetParameterFlags(parameter.m_lId, flags);
    }
    if (const auto translation = dtm.Self<IqvFdtTranslationEvent>())
        ThrowIfFailed(translation->OnLanguageChanged(dtm.Setup().languageId));
}
