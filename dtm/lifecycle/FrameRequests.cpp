// What a frame may ask between the steps of the life cycle.

#include "communication/Answers.h"
#include "dtm/audit/qvFDT_AuditTrailImpl.h"
#include "dtm/functions/qvFDT_FunctionContainerImpl.h"
#include "dtm/lifecycle/DtmLifeCycle.h"
#include "support/FdtNames.h"
#include "support/ModuleFiles.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr wchar_t kFunctionsDocument[] =
    L"<?xml version=\"1.0\"?> <FDT xmlns          =\"x-schema:DTMFunctionsSchema.xml\" "
    L"\t xmlns:fdt      =\"x-schema:FDTDataTypesSchema.xml\" "
    L"\t xmlns:appId =\"x-schema:FDTApplicationIdSchema.xml\"> "
    L"\t<Functions \t\tlabel    =\"Functions\" \t\tfdt:name =\"\" \t\thelp     =\"\" \t> "
    L"\t\t%s \t</Functions> </FDT>";

}  // namespace

STDMETHODIMP DtmLifeCycle::SetLanguage(long languageId, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    if (!InState(Setup().fdt121 ? dsENVIRONMENT_SET : dsINITIALIZED, dsONLINE)) return S_FALSE;
    if (languageId == Setup().languageId) return Answer(ok, true);

    const auto translation = Require<IqvFdtDtmTranslation>(ControllingUnknown());
    VARIANT_BOOL selected = VARIANT_FALSE;
    const bool available = SUCCEEDED(translation->SelectLanguage(languageId, &selected)) && selected;
    if (!available) {
        languageId = kDefaultLanguageId;
        RETURN_IF_FAILED(translation->SelectLanguage(languageId, &selected));
        if (!selected) return S_FALSE;
    }

    Setup().languageId = languageId;
    Require<IqvFdtTranslationEvent>(ControllingUnknown())->OnLanguageChanged(languageId);
    Announce(AXN_SET_LANGUAGE, static_cast<ULONG>(languageId));
    if (State() != dsENVIRONMENT_SET) PostDtmMessage(FUNCTIONS_CHANGED);
    *ok = ToVariantBool(available);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP DtmLifeCycle::GetFunctions(BSTR operationState, BSTR* functions) noexcept try {
    RETURN_IF_NULL(functions, E_INVALIDARG);
    *functions = nullptr;
    if (!operationState) return S_FALSE;
    if (State() < dsINITIALIZED) {
        *functions = Bstr(L"").Detach();
        return S_FALSE;
    }

    Bstr list;
    const HRESULT result = Attempt([&] {
        const auto phase = GetXmlValueBSTR(RequireDocument(operationState), L"FDT/@operationPhase");
        Setup().operationPhase = OperationPhaseFromName(phase).value_or(Setup().operationPhase);
        return State() == dsINITIALIZED ? S_OK : Functions().GetFunctionList(list.Receive());
    });
    if (FAILED(result)) return S_FALSE;

    const std::wstring elements = list.Text();
    *functions = Bstr(FormatBSTR(kFunctionsDocument, elements.empty() ? L" " : elements.c_str())).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP DtmLifeCycle::InvokeFunctionRequest(BSTR invokeId, BSTR functionCall, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    if (!IsAboveObserver() || State() < dsCONFIGURED) return S_FALSE;

    const auto functionId = Functions().ReadFunctionCallId(TextOf(functionCall));
    const SFunctionInfo* function = functionId ? Functions().FindFunction(*functionId) : nullptr;
    if (!function || !function->m_pfnCallback) return S_FALSE;

    AuditTrailEntry(*this, LoadResourceString(function->m_szName));
    const bool succeeded = SUCCEEDED(function->m_pfnCallback(ControllingUnknown()));
    if (const auto frame = Frame<IFrameDtmEvents>())
        frame->OnInvokedFunctionFinished(invokeId, ToVariantBool(succeeded));
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP DtmLifeCycle::PrivateDialogEnabled(VARIANT_BOOL enabled, VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    if (State() < dsCONFIGURED) return Answer(ok, false);
    Setup().privateDialogsEnabled = enabled != VARIANT_FALSE;
    Announce(AXN_SET_DTM_OPTION, enabled);
    return Answer(ok, true);
}

STDMETHODIMP DtmLifeCycle::SetSystemGuiLabel(BSTR document, VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    RETURN_IF_NULL(document, E_INVALIDARG);

    const HRESULT result = Attempt([&] {
        // Before the environment is set there are no schemas to load it against.
        const XmlDocument loaded =
            XmlHandler().HasSchemaCache() ? RequireDocument(document) : LoadXmlString(TextOf(document));
        if (!loaded) return E_FAIL;
        const auto label = GetXmlValueBSTROpt(loaded, L"//SystemGuiLabel/@fdt:systemGuiLabel");
        return label ? ParameterHandler().SetParameterValue(CFdtVariant(par::SystemLabel), CFdtVariant(*label)) : S_OK;
    });
    return Answer(ok, result == S_OK);
}
