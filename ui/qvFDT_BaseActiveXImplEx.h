#pragma once

#include "interfaces/StatusItems.h"
#include "platform/window/DialogControl.h"
#include "ui/qvFDT_BaseActiveXImpl.h"

// Posted by a control to its own window when the user wants it closed; lParam is the control.
inline constexpr UINT WM_AX_CLOSE_REQUEST = 0x1600;

// A user interface of the DTM that is an ActiveX control of its own: with OK, Cancel and Apply, and with status items
// that mirror its state.
class CqvFDT_BaseActiveXImplEx : public DialogControl, public CqvFDT_BaseActiveXImpl {
public:
    using Interfaces = InterfaceTable<CqvFDT_BaseActiveXImpl::Interfaces, DialogControl::Interfaces>;

    STDMETHODIMP OnDtmStateChanged(long state) noexcept override;
    // The kind may also be the pair {kind, the DTM}.
    STDMETHODIMP GetInfo(VARIANT kind, VARIANT* info) noexcept override;

    void SetDialogType(long type) override;
    // Makes the status bar say whether values are being read cyclically.
    HRESULT CheckCyclicUpdate() noexcept;

    // Writes the modified rows of the control's own map in one audit transaction. Pumps messages. While a command or
    // another apply has the device, it tells the user so and answers E_PENDING: nothing is to be applied then.
    HRESULT ApplyChanges() noexcept;
    // Where ApplyChanges has put values so far.
    const ParameterMap::Applied& AppliedChanges() const noexcept { return m_applied; }

protected:
    CqvFDT_BaseActiveXImplEx(const CLSID& classId, int dialogId, std::span<const CActXParInfo> map,
                             long dialogType = AXDLG_OFFLINE)
        : CqvFDT_BaseActiveXImplEx(classId, classId, dialogId, map, dialogType) {}
    // For a control that takes its texts in the translation from the entry of another class.
    CqvFDT_BaseActiveXImplEx(const CLSID& classId, const CLSID& textsClassId, int dialogId,
                             std::span<const CActXParInfo> map, long dialogType = AXDLG_OFFLINE);

    virtual void EnableApply(bool enable);
    // For a control that has a status bar.
    virtual void SetStatusBarItem(StatusItem, long /*value*/) {}
    virtual void SetStatusBarTranslation() {}

    // The document that the frame application opened the control with.
    virtual std::wstring FunctionCall() const = 0;
    // Replaces the IDtm that the control was opened with.
    virtual void ReplaceDtm(IUnknown* dtm) = 0;

    // OK applies and closes, Cancel closes, Apply applies. False for any other button.
    virtual bool OnButton(int id);
    void PostCloseRequest() noexcept;

    Handled OnMessage(const Message& message) override;
    bool PreTranslate(MSG& message) override;

    HRESULT DispatchNotification(ULONG id, const VARIANT& value) override;
    std::optional<CFdtVariant> AnswerInfo(ULONG kind) override;
    void OnConnected() override;
    void OnTransferComplete() override;
    bool OnControlChange(int controlId) override;

    // The optional status items that the control shows, as a set of their numbers. No control of ours shows any.
    long StatusOptions() const noexcept { return m_statusOptions; }

private:
    ParameterMap::Applied m_applied;
    long m_statusOptions = 0;
};
