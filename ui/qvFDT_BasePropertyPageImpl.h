#pragma once

#include "platform/window/PropertyPage.h"
#include "ui/qvFDT_BaseActiveXImpl.h"

// A WM_COMMAND code by which the frame asks its pages to take the focus back after one of its buttons.
inline constexpr UINT PPN_RESTORE_FOCUS = 0x430;

// A user interface of the DTM that is one page of a frame. It registers with the DTM under a key of its own, and has
// its cyclic values read only while it is shown.
class CqvFDT_BasePropertyPageImpl : public PropertyPage,
                                    public CqvFDT_BaseActiveXImpl,
                                    public Dual<IqvFdtPropertyPageControl> {
public:
    using Interfaces = InterfaceTable<IPropertyPage, CqvFDT_BaseActiveXImpl::Interfaces, IqvFdtPropertyPageControl>;

    // IPropertyPage
    STDMETHODIMP IsPageDirty() noexcept override;
    // Pumps messages. When a value is not written the user is told, and the page stays dirty while it holds the edit.
    STDMETHODIMP Apply() noexcept override;

    // IqvFdtActiveX4
    STDMETHODIMP OnDtmStateChanged(long state) noexcept override;

    // IqvFdtPropertyPageControl
    STDMETHODIMP Init(BSTR functionCall, IUnknown* dtm, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL* ok) noexcept override;

protected:
    CqvFDT_BasePropertyPageImpl(const CLSID& classId, const Resources& resources, std::span<const CActXParInfo> map,
                                long dialogType);

    Handled OnMessage(const Message& message) override;

    OperationPhase GetOperationPhase() const noexcept { return m_operationPhase; }

private:
    void Start(const std::wstring& functionCall, IUnknown* dtm);
    void Withdraw();

    PageInfo Describe() const override;
    std::optional<CFdtVariant> AnswerInfo(ULONG kind) override;
    HRESULT DispatchNotification(ULONG id, const VARIANT& value) override;
    void SetDirty(bool dirty) override;
    void OnShowWindow(bool show) override;

    // In PageKeyboard.cpp.
    bool PreTranslate(MSG& message) override;
    bool OnKeyDown(MSG& message, HWND focus);
    bool OnPageCommand(const Message& command);

    const std::wstring m_controlKey;
    ComPtr<IUnknown> m_registeredWith;
    OperationPhase m_operationPhase = opNOT_SUPPORTED;
    bool m_hidden = true;
    bool m_offersApply = false;    // as the site last heard: some of the edits can be written now
    bool m_keyboardFocus = false;  // the focus was last moved by the keyboard, so a button takes the default look
    HWND m_lastFocus = nullptr;    // when the mouse was last over the page
};
