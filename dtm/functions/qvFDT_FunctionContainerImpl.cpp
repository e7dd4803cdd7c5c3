// The function list, and the frame's ways from a function to its control.

#include "dtm/functions/qvFDT_FunctionContainerImpl.h"

#include <algorithm>

#include "dtm/functions/FunctionDocuments.h"
#include "platform/Com.h"
#include "support/ModuleFiles.h"
#include "support/translation/TranslatedText.h"
#include "support/xml/XmlQuery.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"

namespace {

constexpr BYTE kShownStatus = fsENABLED | fsHIDDEN | fsTOGGLE | fsCHECKED;

bool IsListed(const SFunctionInfo& function, const DtmSetup& setup) noexcept {
    return setup.userLevel >= function.m_lUserLevel &&
           (function.m_lOperationPhases & setup.operationPhase) == setup.operationPhase && !function.m_bConcealed;
}

std::wstring FunctionText(IUnknown* dtm, long functionId, const std::wstring& item, const wchar_t* builtIn) {
    const auto path = FormatBSTR(L"localization/DTM/FunctionList/Function[@id=\"%d\"]/%s", functionId, item);
    const auto translated = TranslatedText(dtm, path);
    return translated ? *translated : LoadResourceString(builtIn);
}

}  // namespace

STDMETHODIMP CqvFDT_FunctionContainerImpl::GetFunctionList(BSTR* list) noexcept try {
    RETURN_IF_NULL(list, E_POINTER);
    *list = nullptr;
    std::wstring elements;
    for (const SFunctionInfo& function : m_functions) {
        if (!IsListed(function, Setup())) continue;
        const auto text = [&](const wchar_t* item, const wchar_t* builtIn) {
            return FunctionText(ControllingUnknown(), function.m_lFunctionId, item, builtIn);
        };
        // A function that cannot be described is left out.
        Attempt([&] {
            elements += WriteFunctionXml(function, {.name = text(L"Name", function.m_szName),
                                                    .label = text(L"Label", function.m_szLabel),
                                                    .help = text(L"Help", function.m_szHelp)});
        });
    }
    *list = Bstr(elements).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_FunctionContainerImpl::TranslateFunctionText(BSTR defaultText, long functionId, BSTR item,
                                                                 BSTR* text) noexcept try {
    RETURN_IF_NULL(text, E_POINTER);
    *text = nullptr;
    *text = Bstr(FunctionText(ControllingUnknown(), functionId, TextOf(item), defaultText)).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_FunctionContainerImpl::SetFunctionState(long functionId, VARIANT_BOOL enabled) noexcept {
    return ChangeFunction(functionId, fsENABLED, enabled ? fsENABLED : 0, std::nullopt);
}

HRESULT CqvFDT_FunctionContainerImpl::UpdateFunctionStatus(long functionId, BYTE status, bool concealed) noexcept {
    return ChangeFunction(functionId, kShownStatus, status, concealed);
}

HRESULT CqvFDT_FunctionContainerImpl::ChangeFunction(long functionId, BYTE mask, BYTE status,
                                                     std::optional<bool> concealed) noexcept {
    RETURN_IF_NULL(Setup().container, S_OK);
    const auto function = std::ranges::find(m_functions, functionId, &SFunctionInfo::m_lFunctionId);
    if (function == m_functions.end()) return E_FAIL;
    function->m_bStatus = (function->m_bStatus & ~mask) | (status & mask);
    function->m_bConcealed = concealed.value_or(function->m_bConcealed);
    return PostDtmMessage(FUNCTIONS_CHANGED);
}

const SFunctionInfo* CqvFDT_FunctionContainerImpl::FindFunction(long functionId) const noexcept {
    const auto function = std::ranges::find(m_functions, functionId, &SFunctionInfo::m_lFunctionId);
    return function == m_functions.end() ? nullptr : &*function;
}

std::optional<long> CqvFDT_FunctionContainerImpl::ReadFunctionCallId(std::wstring_view functionCall) noexcept {
    std::optional<long> functionId;
    Attempt([&] {
        functionId = GetXmlValueI4(XmlHandler().LoadXMLDocument(functionCall), L"FDT/FDTFunctionCall/@func:functionId");
    });
    return functionId;
}

bool CqvFDT_FunctionContainerImpl::InAnnouncedState(DtmState first, DtmState last) const noexcept {
    return first <= m_announcedState && m_announcedState <= last;
}

STDMETHODIMP CqvFDT_FunctionContainerImpl::OpenFunction(long functionId, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    const auto frame = Frame<IFdtActiveX>();
    RETURN_IF_NULL(frame, S_FALSE);
    const SFunctionInfo* function = FindFunction(functionId);
    RETURN_IF_NULL(function, E_FAIL);
    if (!(function->m_bStatus & fsENABLED)) {
        *ok = VARIANT_TRUE;
        return S_FALSE;
    }
    return frame->OpenActiveXControlRequest(Bstr(Setup().systemTag), Bstr(BuildFunctionCallDocument(functionId)), ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_FunctionContainerImpl::GetActiveXProgId(BSTR functionCall, BSTR* progId) noexcept try {
    RETURN_IF_NULL(progId, E_POINTER);
    *progId = nullptr;
    if (!InAnnouncedState(dsENVIRONMENT_SET, dsONLINE)) return S_FALSE;
    const auto functionId = ReadFunctionCallId(TextOf(functionCall));
    const SFunctionInfo* function = functionId ? FindFunction(*functionId) : nullptr;
    if (!function || !*function->m_szProgId) return S_FALSE;
    *progId = Bstr(function->m_szProgId).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_FunctionContainerImpl::GetActiveXGuid(BSTR functionCall, BSTR* classId) noexcept try {
    RETURN_IF_NULL(classId, E_POINTER);
    *classId = nullptr;
    Bstr progId;
    CLSID registered;
    if (GetActiveXProgId(functionCall, progId.Receive()) != S_OK || FAILED(CLSIDFromProgID(progId, &registered)))
        return S_FALSE;
    *classId = Bstr(GuidToBSTR(registered)).Detach();
    return S_OK;
}
CATCH_AS_HRESULT
