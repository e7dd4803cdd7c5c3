// The printable documentation of a function: its parameters with their data-set values.

#include "dtm/functions/qvFDT_FunctionContainerImpl.h"
#include "interfaces/Notifications.h"
#include "parameters/VarTypeText.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/VariantConversion.h"

namespace {

constexpr wchar_t kHead[] =
    L"<?xml version=\"1.0\"?> <FDT \txmlns=\"x-schema:DTMDocumentationSchema.xml\" "
    L"\txmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" \txmlns:dtmi=\"x-schema:DTMInformationSchema.xml\" "
    L"\ttitle=\"Documentation\" \tfdt:classificationId=\"dtmSpecific\" fdt:manufacturerId=\"0\" "
    L"\tfdt:deviceTypeId=\"0\" \tdtmi:deviceTypeInformation=\"Special Information concerning the type\" "
    L"\tfdt:descriptor=\"Documentation of DTM\" fdt:date=\"%04d-%02d-%02d\"> "
    L"\t<fdt:VersionInformation name=\"DTM\" vendor=\"Name of Vendor\" "
    L"\t\tversion=\"Current Version\" date=\"\" descriptor=\"\"/> \t\t<DocumentVariables fdt:name=\"DTM Parameters\"> ";
constexpr wchar_t kVariable[] = L"\t\t\t<DocumentVariable fdt:name=\"%s\" fdt:display=\"%s\" />";
constexpr wchar_t kTail[] = L"\t\t</DocumentVariables></FDT> ";

std::vector<ParameterId> ShownParameters(IqvFdtActiveXInfo& control, IUnknown* dtm) {
    CFdtVariant ids;
    if (FAILED(control.GetInfo(MakeVariantArray({AXINFO_PARAMETER_IDS, dtm}), ids.Receive())))
        ThrowIfFailed(control.GetInfo(CFdtVariant(AXINFO_PARAMETER_IDS), ids.Receive()));
    const auto elements = ElementsOf<const ParameterId>(ids, VT_UI4);
    return {elements.begin(), elements.end()};
}

// Those that the function's control shows; the persistent ones when there is no such control to ask.
std::vector<ParameterId> DocumentedParameters(DtmContext& dtm, const SFunctionInfo& function) {
    ComPtr<IqvFdtActiveXInfo> control;
    Attempt([&] { control = CreateByClassId<IqvFdtActiveXInfo>(ClassIdOf(function.m_szProgId)); });
    if (control) return ShownParameters(*control.Get(), dtm.ControllingUnknown());

    std::vector<ParameterId> ids = dtm.ParameterHandler().ParameterIds();
    std::erase_if(
        ids, [&](ParameterId id) { return !VariantToBool(dtm.ParameterHandler().GetMember(id, PARINFO_PERSISTENT)); });
    return ids;
}

// Empty for a parameter that does not apply at present.
std::wstring WriteDocumentVariable(const CqvFDT_ParameterHandlerImpl& parameters, ParameterId id) {
    const ParInfo parameter = parameters.GetResolvedParameterInfo(id);
    if (parameter.Has(PARAM_INVALID)) return {};
    const std::wstring name = parameter.m_bsName + L" (" + VarTypeToText(parameter.m_vtDataType) + L")";
    return FormatBSTR(kVariable, EscapeXmlAttributeText(name), parameters.GetEnumerationText(id, parameter.m_vValue));
}

std::wstring BuildDocumentation(DtmContext& dtm, const SFunctionInfo& function) {
    if (!function.m_bPrintable) return {};
    SYSTEMTIME today;
    GetSystemTime(&today);
    std::wstring document = FormatBSTR(kHead, today.wYear, today.wMonth, today.wDay) + L" ";
    for (const ParameterId id : DocumentedParameters(dtm, function))
        Attempt([&] { document += WriteDocumentVariable(dtm.ParameterHandler(), id); });
    return document + kTail;
}

}  // namespace

STDMETHODIMP CqvFDT_FunctionContainerImpl::GetDocumentation(BSTR functionCall, BSTR* document) noexcept try {
    RETURN_IF_NULL(document, E_POINTER);
    *document = nullptr;
    if (!InAnnouncedState(dsCONFIGURED, dsONLINE)) return S_FALSE;
    const auto functionId = IsAboveObserver() ? ReadFunctionCallId(TextOf(functionCall)) : std::nullopt;
    if (!functionId) {
        *document = Bstr(L"").Detach();
        return S_FALSE;
    }
    const SFunctionInfo* function = FindFunction(*functionId);
    RETURN_IF_NULL(function, S_FALSE);
    const HRESULT built = Attempt([&] { *document = Bstr(BuildDocumentation(*this, *function)).Detach(); });
    return SUCCEEDED(built) ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT
