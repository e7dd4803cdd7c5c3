#include "pages/common/DeviceCommand.h"

#include <algorithm>
#include <utility>

#include "pages/common/ValueNames.h"
#include "platform/Text.h"
#include "platform/Wait.h"
#include "ui/binding/DeviceTurn.h"
#include "ui/binding/WriteTexts.h"

namespace {

constexpr DWORD kPollPauseMs = 250;

// Whatever pumps messages lets other windows set their own cursor.
void KeepWaitCursor() noexcept {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

}  // namespace

void DeviceCommand::Run(DtmAccess dtm, Procedure procedure) {
    if (!dtm) return;
    const DeviceTurn turn(dtm);
    if (!turn) return;

    DeviceCommand command(std::move(dtm));
    std::wstring failure = command.Attempt([&] { procedure(command); });
    // The first failure is what the user must hear of; the pages show the rest, before the user is told.
    if (command.m_deviceChanged) {
        const std::wstring closing = command.Attempt([&] { command.MakeClosingReads(); });
        if (failure.empty()) failure = closing;
    }
    command.ForgetOutdated();
    // A command that did all that it was to do only warns of the values that it could not read again.
    if (const std::wstring outcome = command.Outcome(failure); !outcome.empty())
        command.Show(outcome, failure.empty() ? MB_ICONEXCLAMATION : MB_ICONERROR);

    // A click made during a pause is still in the queue. Were it to find the turn free, it would toggle the mode back.
    DispatchWaitingMessages();
}

std::wstring DeviceCommand::Attempt(const std::function<void()>& steps) {
    try {
        steps();
        return {};
    } catch (const Failure& failure) {
        return failure.cause + L' ' + m_failureOutcome;
    } catch (...) {
        return FormatBSTR(L"The command was stopped by error 0x%08X.", CurrentExceptionAsHResult());
    }
}

std::wstring DeviceCommand::Outcome(const std::wstring& failure) const {
    std::wstring told = failure;
    const auto tell = [&told](const std::wstring& sentences) {
        if (!told.empty()) told += L' ';
        told += sentences;
    };
    if (m_firstNotRefreshed)
        tell(Named(*m_firstNotRefreshed) + L" could not be read from the device. The values shown may be out of date.");
    if (m_silent && !m_silenceTold) tell(SilenceText());
    return told;
}

int DeviceCommand::Show(const std::wstring& text, UINT style) {
    const int answer = m_dtm.ShowUserMessage(text, L"", style);
    KeepWaitCursor();
    return answer;
}

bool DeviceCommand::Online() {
    if (m_dtm.IsOnline()) return true;
    Show(L"Access denied. Device is not Online", MB_ICONERROR);
    return false;
}

bool DeviceCommand::Connected() {
    if (m_dtm.IsOnline()) return true;
    Refuse(L"Please connect to the device");
    return false;
}

bool DeviceCommand::Confirm(const wchar_t* question) {
    return Show(question, MB_ICONINFORMATION | MB_YESNO) == IDYES;
}

bool DeviceCommand::ConfirmWarning(const wchar_t* question) {
    return Show(question, MB_ICONEXCLAMATION | MB_OKCANCEL) == IDOK;
}

void DeviceCommand::Inform(const wchar_t* text) {
    Show(text, MB_ICONINFORMATION);
}

void DeviceCommand::Refuse(const wchar_t* reason) {
    Show(reason, MB_ICONEXCLAMATION);
}

void DeviceCommand::FailOn(ParameterId id, const wchar_t* access) const {
    if (!m_dtm.IsOnline()) throw Failure{L"The connection to the device was lost."};
    throw Failure{FormatBSTR(L"%s could not be %s the device.", Named(id), access)};
}

void DeviceCommand::FailToRead(ParameterId id) {
    if (m_silent && m_dtm.IsOnline()) {
        m_silenceTold = true;
        throw Failure{SilenceText()};
    }
    FailOn(id, L"read from");
}

// What the command was still to read of what it may have changed is forgotten: not out of date, but not known.
std::wstring DeviceCommand::SilenceText() const {
    return FormatBSTR(
        L"The device did not answer when %s%s was read, so what was still to be read is shown as not read.",
        ValueName(m_dtm, *m_silent), Address(*m_silent));
}

// Ids mean nothing to the user, and several names may share one address.
std::wstring DeviceCommand::Named(ParameterId id) const {
    return ValueSubject(m_dtm, id) + Address(id);
}

std::wstring DeviceCommand::Address(ParameterId id) const {
    const auto address = m_dtm.GetDeviceAddress(id);
    return address ? FormatBSTR(L" (FF address %s)", *address) : std::wstring();
}

bool DeviceCommand::Fetch(ParameterId id) {
    using enum DtmAccess::ReadOutcome;
    if (m_silent) return false;
    const auto outcome = m_dtm.ReadDeviceWithOutcome(id);
    KeepWaitCursor();
    if (outcome == Unanswered) m_silent = id;
    if (outcome == Read) std::erase(m_outdated, id);
    return outcome == Read;
}

CFdtVariant DeviceCommand::ReadValue(ParameterId id) {
    if (!Fetch(id)) FailToRead(id);
    return m_dtm.GetDeviceValue(id);
}

void DeviceCommand::Require(std::initializer_list<ParameterId> ids) {
    for (const ParameterId id : ids) ReadValue(id);
}

void DeviceCommand::Write(ParameterId id, const CFdtVariant& value, std::initializer_list<ParameterId> outdates) {
    using enum DtmAccess::WriteOutcome;
    const auto outcome = m_dtm.WriteDeviceWithOutcome(id, value);
    KeepWaitCursor();
    if (outcome == Failed) FailOn(id, L"written to");
    m_deviceChanged = true;
    Outdated(outdates);
    if (outcome == Unanswered) throw Failure{UnansweredWriteText(Named(id))};
}

// The user has been told that the link will drop, so its loss is no error, even before the device has confirmed. A
// device that restarts before it answers may well have done what it was told.
void DeviceCommand::WriteAndLetGo(ParameterId id, const CFdtVariant& value, const wchar_t* unanswered) {
    using enum DtmAccess::WriteOutcome;
    const bool wasOnline = m_dtm.IsOnline();
    m_dtm.ExpectLinkLoss(true);
    const auto outcome = m_dtm.WriteDeviceWithOutcome(id, value);
    KeepWaitCursor();
    if (outcome == Failed) {
        if (wasOnline && !m_dtm.IsOnline()) return m_dtm.ForgetDeviceValues();
        m_dtm.ExpectLinkLoss(false);
        FailOn(id, L"written to");
    }
    m_dtm.ConfirmLinkLoss();
    m_dtm.ForgetDeviceValues();
    if (outcome == Unanswered) Refuse(unanswered);
}

bool DeviceCommand::Bring(ParameterId id, bool store) {
    if (!Fetch(id)) return false;
    if (store) Store(id, m_dtm.GetDeviceValue(id));
    return true;
}

// The user may be asked something before the command ends, and must not take the value for the device's meanwhile.
void DeviceCommand::NotRefreshed(ParameterId id) {
    // A silence has words of its own.
    if (!m_silent && !m_firstNotRefreshed) m_firstNotRefreshed = id;
    if (std::erase(m_outdated, id)) m_dtm.ForgetDeviceValue(id);
}

void DeviceCommand::Refresh(ParameterId id, bool store) {
    if (Bring(id, store)) return;
    if (m_silent) FailToRead(id);
    NotRefreshed(id);
}

void DeviceCommand::Refresh(std::initializer_list<ParameterId> ids) {
    for (const ParameterId id : ids) Refresh(id, false);
}

void DeviceCommand::RefreshRange(ParameterId first, ParameterId last) {
    for (ParameterId id = first; id <= last; ++id) Refresh(id, false);
}

void DeviceCommand::RefreshAndStore(std::initializer_list<ParameterId> ids) {
    for (const ParameterId id : ids) Refresh(id, true);
}

void DeviceCommand::RefreshAndGoOn(std::initializer_list<ParameterId> ids) {
    for (const ParameterId id : ids)
        if (!Bring(id, false)) NotRefreshed(id);
}

void DeviceCommand::ReadAtTheEnd(ParameterId id, bool store) {
    if (std::ranges::find(m_closingReads, id, &ClosingRead::id) == m_closingReads.end())
        m_closingReads.push_back({id, store});
}

void DeviceCommand::RefreshAtTheEnd(std::initializer_list<ParameterId> ids) {
    for (const ParameterId id : ids) ReadAtTheEnd(id, false);
}

void DeviceCommand::RefreshRangeAtTheEnd(ParameterId first, ParameterId last) {
    for (ParameterId id = first; id <= last; ++id) ReadAtTheEnd(id, false);
}

void DeviceCommand::RefreshAndStoreAtTheEnd(std::initializer_list<ParameterId> ids) {
    for (const ParameterId id : ids) ReadAtTheEnd(id, true);
}

void DeviceCommand::Outdated(std::initializer_list<ParameterId> ids) {
    for (const ParameterId id : ids)
        if (std::ranges::find(m_outdated, id) == m_outdated.end()) m_outdated.push_back(id);
}

// Made only once the device may have changed, which is what they read.
void DeviceCommand::MakeClosingReads() {
    for (const ClosingRead& read : m_closingReads) Outdated({read.id});
    for (const auto& [id, store] : m_closingReads)
        if (!Bring(id, store)) NotRefreshed(id);
}

void DeviceCommand::ForgetOutdated() noexcept {
    for (const ParameterId id : std::exchange(m_outdated, {})) m_dtm.ForgetDeviceValue(id);
}

void DeviceCommand::Pause(Duration duration) {
    Sleep(static_cast<DWORD>(duration.count()));
}

void DeviceCommand::WaitWhile(ParameterId status, const std::function<bool(BYTE)>& busy, Duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (busy(Read<BYTE>(status))) {
        if (std::chrono::steady_clock::now() >= deadline) throw Failure{L"The device did not finish in time."};
        PauseWithMessagePump(kPollPauseMs);
    }
}
