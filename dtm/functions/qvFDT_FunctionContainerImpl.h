#pragma once

#include <optional>
#include <vector>

#include "dtm/DtmContext.h"
#include "dtm/functions/FunctionTable.h"
#include "interfaces/Controls.h"
#include "interfaces/DtmServices.h"
#include "platform/Dual.h"

// The functions that the DTM offers to the frame, the controls that are open for them, and their documentation.
class CqvFDT_FunctionContainerImpl : public virtual DtmContext,
                                     public Dual<IqvFdtActiveXContainer>,
                                     public Dual<IqvFdtActiveXManagement>,
                                     public Dual<IDtmActiveXInformation>,
                                     public Dual<IDtmDocumentation> {
public:
    using Interfaces =
        InterfaceTable<IqvFdtActiveXContainer, IqvFdtActiveXManagement, IDtmActiveXInformation, IDtmDocumentation>;

    STDMETHODIMP GetFunctionList(BSTR* list) noexcept override;
    STDMETHODIMP TranslateFunctionText(BSTR defaultText, long functionId, BSTR item, BSTR* text) noexcept override;
    STDMETHODIMP SetFunctionState(long functionId, VARIANT_BOOL enabled) noexcept override;
    STDMETHODIMP RegisterControl(BSTR key, IUnknown* control) noexcept override;
    STDMETHODIMP NotifyStateChanged(long state) noexcept override;
    STDMETHODIMP BroadcastMessage(VARIANT parameterId, BSTR text, VARIANT value) noexcept override;
    STDMETHODIMP BroadcastNotification(VARIANT id, VARIANT value) noexcept override;
    STDMETHODIMP RequestControlClose(BSTR key, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP OpenFunction(long functionId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ShowUserMessage(BSTR text, BSTR title, VARIANT style, long* answer) noexcept override;

    STDMETHODIMP ControlStarted(BSTR key, IUnknown* control, long flags) noexcept override;
    STDMETHODIMP ControlFinished(BSTR key) noexcept override;

    STDMETHODIMP GetActiveXGuid(BSTR functionCall, BSTR* classId) noexcept override;
    STDMETHODIMP GetActiveXProgId(BSTR functionCall, BSTR* progId) noexcept override;

    STDMETHODIMP GetDocumentation(BSTR functionCall, BSTR* document) noexcept override;

    // Null when no function has the id.
    const SFunctionInfo* FindFunction(long functionId) const noexcept;
    // Nothing when the text is no function call.
    std::optional<long> ReadFunctionCallId(std::wstring_view functionCall) noexcept;
    // Replaces fsENABLED, fsHIDDEN, fsTOGGLE and fsCHECKED, and lets the frame know. Without a frame it does nothing.
    HRESULT UpdateFunctionStatus(long functionId, BYTE status, bool concealed = false) noexcept;

    // Pages count too.
    size_t OpenControlCount() const noexcept { return m_openControls.size(); }
    // Null when no control has the key.
    ComPtr<IUnknown> GetOpenControl(std::wstring_view key) const noexcept;
    // Asks the frame to close every function's control; E_FAIL when it refuses one. They finish in their own time.
    HRESULT RequestCloseAllControls() noexcept;

protected:
    explicit CqvFDT_FunctionContainerImpl(std::vector<SFunctionInfo> functions = CreateDefaultFunctionTable())
        : m_functions(std::move(functions)) {}

private:
    struct SOpenControlEntry {
        std::wstring m_bsKey;
        long m_lFunctionId = 0;
        ComPtr<IUnknown> m_pControl;
        ComPtr<IqvFdtActiveX4> m_pListener;  // the same control; null when it takes no broadcasts
        bool m_bIsFunction = false;          // a page is none
        bool m_bLockCounted = false;
    };

    HRESULT ChangeFunction(long functionId, BYTE mask, BYTE status, std::optional<bool> concealed) noexcept;
    bool InAnnouncedState(DtmState first, DtmState last) const noexcept;

    SOpenControlEntry* FindOpenControl(std::wstring_view key) noexcept;
    void HandOver(IqvFdtActiveX4& control, bool knowsContainer, const std::wstring& key);
    void OnFunctionOpened(const std::wstring& key, long functionId);
    void AuditFunction(long functionId, const wchar_t* what);
    template <class Call>
    HRESULT Broadcast(const Call& call) noexcept;

    std::vector<SFunctionInfo> m_functions;
    std::vector<SOpenControlEntry> m_openControls;
    long m_announcedState = dsCONSTRUCTING;  // as last told to the controls
};
