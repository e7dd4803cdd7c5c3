#pragma once

#include <optional>
#include <string>

#include "interfaces/DtmEvents.h"
#include "interfaces/Parameters.h"
#include "parameters/ParameterFlags.h"
#include "platform/ComPtr.h"
#include "support/FdtVariant.h"

// The DTM as a user interface uses it. A copy keeps the DTM alive. Unless noted, the operations throw the DTM's
// errors, and E_POINTER when there is no DTM or it lacks the interface.
class DtmAccess {
public:
    DtmAccess() = default;
    // Throws E_NOINTERFACE for an object without parameters.
    explicit DtmAccess(IUnknown* dtm) : m_handler(Require<IqvFdtParameterHandler4>(dtm)) {}

    explicit operator bool() const noexcept { return m_handler.Get() != nullptr; }
    IUnknown* Unknown() const noexcept { return m_handler.Get(); }

    bool Exists(ULONG id) const;
    bool IsDeviceParameter(ULONG id) const;
    ULONG Flags(ULONG id) const;
    VARTYPE GetParameterDataType(ULONG id) const;
    std::pair<CFdtVariant, CFdtVariant> GetParameterLimits(ULONG id) const;
    ValueKind GetValueKind(ULONG id) const;
    CFdtVariant GetEnumeration(ULONG id) const;
    // A unit may itself be a parameter, whose value is then taken from the device or from the data set.
    std::optional<std::wstring> GetParameterUnit(ULONG id, bool fromDevice) const;

    // As the technician knows the parameter: its name, and its place in the device as "index.sub-index" when it has
    // one there.
    std::wstring GetParameterName(ULONG id) const;
    std::optional<std::wstring> GetDeviceAddress(ULONG id) const;

    CFdtVariant GetParameterValue(ULONG id) const;
    void SetParameterValue(ULONG id, const CFdtVariant& value) const;
    // The value last read; no request goes out.
    CFdtVariant GetDeviceValue(ULONG id) const;
    void SetDeviceValue(ULONG id, const CFdtVariant& value) const;

    // The flags that the value would leave. What cannot be validated is invalid.
    ULONG Validate(ULONG id, const CFdtVariant& value) const noexcept;
    bool ValidateAndStore(ULONG id, const CFdtVariant& value) const;

    // These two pump messages until the device has answered, and tell whether it gave or took the value.
    bool ReadDevice(ULONG id) const noexcept { return ReadDeviceWithOutcome(id) == ReadOutcome::Read; }
    bool WriteDevice(ULONG id, const CFdtVariant& value) const noexcept {
        return WriteDeviceWithOutcome(id, value) == WriteOutcome::Confirmed;
    }
    // Where a write that no answer came to means something else than one that failed.
    enum class WriteOutcome { Confirmed, Unanswered, Failed };
    WriteOutcome WriteDeviceWithOutcome(ULONG id, const CFdtVariant& value) const noexcept;
    // Where a device that does not answer means something else than one that refuses.
    enum class ReadOutcome { Read, Unanswered, Failed };
    ReadOutcome ReadDeviceWithOutcome(ULONG id) const noexcept;
    // When the device may have reset itself. The open controls show each device value as unread until a read brings
    // it; the data set stays as it is.
    void ForgetDeviceValues() const noexcept;
    // When a value that the device may have changed could not be read again: the open controls show it as unread,
    // also where a field has no marker to say so, until a read brings it. The data set stays as it is.
    void ForgetDeviceValue(ULONG id) const noexcept;
    // These two only send the request; S_FALSE when it is declined.
    HRESULT RequestRead(ULONG id) const noexcept;
    HRESULT RequestWrite(ULONG id, const CFdtVariant& value) const noexcept;

    bool IsOnline() const noexcept;
    // Before a command that makes the device drop the link, whose loss is then no error; false withdraws it.
    void ExpectLinkLoss(bool expected) const noexcept;
    // Once the device has confirmed that command, or has not answered it at all.
    void ConfirmLinkLoss() const noexcept;
    // E_FAIL when there is nobody to tell.
    HRESULT FireEvent(DtmEvent event, const CFdtVariant& data) const noexcept;
    // Takes and answers MessageBox codes; 0 when the user could not be asked. Pumps messages.
    int ShowUserMessage(const std::wstring& text, const std::wstring& caption, UINT style) const noexcept;

private:
    // A reference of the caller's own: the control may be terminated while a call pumps messages.
    template <class Interface = IqvFdtParameterHandler4>
    ComPtr<Interface> Use() const {
        return Require<Interface>(m_handler, E_POINTER);
    }
    CFdtVariant Info(ULONG id, ParameterMember member) const;

    ComPtr<IqvFdtParameterHandler4> m_handler;
};

// Makes the changes of its lifetime one transaction of the frame's audit trail.
class [[nodiscard]] AuditTransaction {
public:
    explicit AuditTransaction(DtmAccess dtm)
        : m_dtm(std::move(dtm)), m_opened(m_dtm.FireEvent(DTMEVT_AUDIT_TRANSACTION, VARIANT_TRUE)) {}
    AuditTransaction(const AuditTransaction&) = delete;
    AuditTransaction& operator=(const AuditTransaction&) = delete;
    ~AuditTransaction() { m_dtm.FireEvent(DTMEVT_AUDIT_TRANSACTION, VARIANT_FALSE); }

    HRESULT Opened() const noexcept { return m_opened; }

private:
    DtmAccess m_dtm;
    HRESULT m_opened;
};
