#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "interfaces/Controls.h"
#include "interfaces/Notifications.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"
#include "ui/binding/FocusMemory.h"
#include "ui/binding/ParameterMap.h"

// The control's own messages in the translation document.
enum class ControlMessage : long {
    UploadError = 1001,
    UploadCaption = 1002,
    DownloadError = 1003,
    DownloadCaption = 1004,
    ChangedInDevice = 1005,
    ChangedInDtm = 1006,
    Warning = 4001,
    ApplyChanges = 4002,
    DeviceBusy = 4003,
    KeepHeldChanges = 4004,
};

// Makes a dialog a user interface of the DTM: it follows the DTM's notifications, and binds the dialog's items to
// parameters. The derived class creates the window, and passes its messages to OnControlMessage.
class CqvFDT_BaseActiveXImpl : public virtual ComObject,
                               public Dual<IqvFdtActiveX4>,
                               public Dual<IqvFdtActiveXInfo>,
                               public Dual<IqvFDTParamGroupDisplayEvent>,
                               public virtual Dialog {
public:
    using Interfaces = InterfaceTable<IqvFdtActiveX4, IqvFdtActiveXInfo, IqvFDTParamGroupDisplayEvent>;

    // IqvFdtActiveX4
    STDMETHODIMP OnDtmStateChanged(long state) noexcept override;
    STDMETHODIMP ShowErrorMessage(BSTR text) noexcept override;
    STDMETHODIMP ShowMessage(VARIANT parameterId, BSTR text, VARIANT value) noexcept override;
    STDMETHODIMP Notify(VARIANT id, VARIANT value) noexcept override;
    STDMETHODIMP Initialize(IUnknown* dtm, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Terminate(VARIANT_BOOL* ok) noexcept override;

    // IqvFdtActiveXInfo
    STDMETHODIMP GetInfo(VARIANT kind, VARIANT* info) noexcept override;
    STDMETHODIMP SetInfo(VARIANT kind, VARIANT info) noexcept override;
    STDMETHODIMP SetFdtContainer(IUnknown* container) noexcept override;

    // IqvFDTParamGroupDisplayEvent
    STDMETHODIMP OnDisplayEvent(long controlId, long kind, VARIANT data) noexcept override;

    // Empty before Initialize and after Terminate.
    const DtmAccess& Dtm() const noexcept { return m_dtm; }
    const DialogMode& Mode() const noexcept { return m_mode; }
    ParameterMap& Parameters() noexcept { return m_parameters; }

    virtual void SetDialogType(long type) { m_mode.dialogType = type; }
    ControlState GetControlState() const noexcept { return m_mode.controlState; }
    void SetControlState(ControlState state) noexcept { m_mode.controlState = state; }

    HRESULT FireDtmEvent(DtmEvent event, const CFdtVariant& data) const noexcept {
        return m_dtm.FireEvent(event, data);
    }
    // A MessageBox answer; 0 when the user could not be asked, which counts as No. Pumps messages.
    int ShowUserMessage(const std::wstring& text, const std::wstring& caption, UINT style) const noexcept {
        return m_dtm.ShowUserMessage(text, caption, style);
    }
    std::wstring GetToolkitMessage(ControlMessage id) const;
    // An item of this class's entry in the translation document, such as "Title".
    std::optional<std::wstring> GetClassText(const wchar_t* item) const;
    std::optional<std::wstring> GetHelpFile() const { return GetClassText(L"HelpFile"); }

    // Null when the text does not parse or validate. Throws E_POINTER before the DTM has named the schema folder.
    XmlDocument LoadXMLDocument(std::wstring_view xml);

    // Ask the device without waiting for its answer; a refusal goes to ShowErrorMessage too.
    HRESULT ReadDeviceParameter(size_t row);
    HRESULT WriteDeviceParameter(size_t row);

protected:
    // The map must outlive the control. The class id finds the control's texts in the translation.
    CqvFDT_BaseActiveXImpl(const CLSID& classId, std::span<const CActXParInfo> map, long dialogType = AXDLG_OFFLINE);
    ~CqvFDT_BaseActiveXImpl() = default;

    // These stand behind Notify and GetInfo, and may throw. Nothing is answered for a kind that is not known.
    virtual HRESULT DispatchNotification(ULONG id, const VARIANT& value);
    virtual std::optional<CFdtVariant> AnswerInfo(ULONG kind);

    virtual void SetDirty(bool dirty) { m_dirty = dirty; }
    bool HasUnappliedChanges() const noexcept { return m_dirty; }
    // The flag that a notification carries; throws E_INVALIDARG for any other type.
    static bool FlagOf(const VARIANT& value);
    // A transfer of all parameters has left nothing to apply, except what the user has typed.
    virtual void OnTransferComplete();
    // Within Initialize, before the parameters are read.
    virtual void OnConnected() {}
    // For a control that shows translated parameter names.
    virtual void UpdateParameterTexts(ULONG /*id*/) {}

    Handled OnControlMessage(const Message& message);
    virtual void OnShowWindow(bool show);
    // False when the notification is none of the parameter map's business.
    virtual bool OnControlChange(int controlId);

    void AttachDtm(IUnknown* dtm) { m_dtm = DtmAccess(dtm); }
    // Whether a change in a control comes from the control base itself.
    bool IsUpdating() const noexcept { return m_parameters.IsReading() || m_parameters.IsShowing(); }
    void RestoreFocusedValue(HWND control);
    // Whether Enter goes on to the dialog manager.
    bool CommitOnEnter(HWND control);

    bool PrivateDialogsAllowed() const noexcept { return m_privateDialogsAllowed; }
    const std::wstring& TranslationPath() const noexcept { return m_translationPath; }

private:
    // In ControlMessages.cpp, with the other handlers of window messages.
    bool OnCommandNotify(const Message& command);
    void OnControlSetFocus(HWND control);

    // In ControlNotifications.cpp, with the other handlers of what the DTM and the displays report.
    void OnParameterNotification(ULONG notification, ULONG id);

    HRESULT UseSchemaFolder(const std::wstring& folder, const wchar_t* failureFormat);
    // The format may show the result, which is passed through.
    HRESULT ReportError(HRESULT result, const wchar_t* format);

    const CLSID& m_classId;
    DtmAccess m_dtm;
    DialogMode m_mode;
    ParameterMap m_parameters;
    FocusMemory m_focus;
    std::shared_ptr<CqvFDTXMLHandlerImpl> m_xml;
    std::wstring m_translationPath;
    bool m_privateDialogsAllowed = false;
    bool m_dirty = false;
};
