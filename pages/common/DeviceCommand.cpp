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
    command.Attempt([&] { procedure(command); });
    // The first failure is what the user must hear of; the pages show the rest, before the user is told.
    if (command.m_deviceChanged) command.Attempt([&] { command.MakeClosingReads(); });
    command.ForgetOutdated();
    // A command that did all that it was to do only warns of the values that it could not read again.
    if (const std::wstring told = command.Told(); !told.empty())
        command.Show(told, command.m_stop ? MB_ICONERROR : MB_ICONEXCLAMATION);

    // A click made during a pause is still in the queue. Were it to find the turn free, it would toggle the mode back.
    DispatchWaitingMessages();
}

void DeviceCommand::Attempt(const std::function<void()>& steps) {
    std::optional<Stop> stop;
    try {
        steps();
    } catch (const Failure& failure) {
        stop = Stop{failure.cause, m_ending.stopped};
    } catch (...) {
        stop = Stop{FormatBSTR(L"The command was stopped by error 0x%08X.", CurrentExceptionAsHResult()), {}};
    }
    if (!m_stop) m_stop = std::move(stop);
}

std::wstring DeviceCommand::Told() const {
    std::wstring told;
    const auto tell = [&told](const std::wstring& sentences) {
        if (sentences.empty()) return;
        if (!told.empty()) told += L' ';
        told += sentences;
    };
    const bool stoppedBySilence = m_stop && m_stop->cause.empty();
    if (m_stop) {
        tell(stoppedBySilence ? SilenceText() : m_stop->cause);
        tell(m_stop->outcome);
    }
    if (m_firstNotRefreshed) tell(NotRefreshedText(*m_firstNotRefreshed));
    if (m_silent && !stoppedBySilence) tell(SilenceText());
    if (!m_stop && !told.empty() && m_ending.done) tell(m_ending.done);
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
    if (m_readsStopped && m_dtm.IsOnline()) throw Failure{};
    FailOn(id, L"read from");
}

std::wstring DeviceCommand::NotRefreshedText(ParameterId id) const {
    return Named(id) + (ShownAsNotRead(id)
                            ? L" could not be read from the device, so it is shown as not read."
                            : L" could not be read from the device. The values shown may be out of date.");
}

// Told once the command has ended, when the pages show what it could not read.
std::wstring DeviceCommand::SilenceText() const {
    std::vector<std::wstring> names;
    for (const ParameterId id : m_unreadSinceTheSilence)
        if (std::wstring name = ValueName(m_dtm, id);
            ShownAsNotRead(id) && std::ranges::find(names, name) == names.end())
            names.push_back(std::move(name));
    const std::wstring silent = ValueName(m_dtm, *m_silent);
    std::wstring text = L"The device did not answer when " + silent + Address(*m_silent) + L" was read";
    if (m_readsStopped) text += L", and may have stopped answering";
    if (names.empty()) return text + L'.';
    if (names.size() == 1 && names.front() == silent) return text + L", so it is shown as not read.";
    return text + L", so " + NamesInASentence(names) + (names.size() == 1 ? L" is" : L" are") + L" shown as not read.";
}

bool DeviceCommand::ShownAsNotRead(ParameterId id) const noexcept {
    bool unread = false;
    ::Attempt([&] { unread = m_dtm.GetDeviceValue(id).IsEmpty(); });
    return unread;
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
    if (m_readsStopped) {
        m_unreadSinceTheSilence.push_back(id);
        return false;
    }
    const auto outcome = m_dtm.ReadDeviceWithOutcome(id);
    KeepWaitCursor();
    if (outcome == Unanswered) {
        if (!m_silent) m_silent = id;
        m_unreadSinceTheSilence.push_back(id);
        m_readsStopped = true;
    }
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
    if (outcome == Confirmed) m_readsStopped = false;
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
    if (!m_readsStopped && !m_firstNotRefreshed) m_firstNotRefreshed = id;
    if (std::erase(m_outdated, id)) m_dtm.ForgetDeviceValue(id);
}

void DeviceCommand::Refresh(ParameterId id, bool store) {
    if (Bring(id, store)) return;
    if (m_readsStopped) FailToRead(id);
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
