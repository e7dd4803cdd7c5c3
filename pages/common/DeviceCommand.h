#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "parameters/ParameterIds.h"
#include "platform/window/Window.h"
#include "support/VariantConversion.h"
#include "ui/binding/DtmAccess.h"

// What a page's button does with the device, step by step. A step that the rest depends on ends the procedure when it
// fails, so a procedure is written as if nothing could fail. The device calls and the messages pump window messages.
// From a read that the device leaves unanswered, the command makes no read, as each would wait out its time as well,
// until the device confirms one of its later writes: it is answering again then. The user is told that the device did
// not answer, and which values that leaves shown as not read.
class DeviceCommand {
public:
    using Procedure = void (*)(DeviceCommand&);
    using Duration = std::chrono::milliseconds;

    // Runs a procedure under the wait cursor, and tells the user in one message of its first failure and of the first
    // value that it could not read for the pages. Does nothing without a DTM, or while another command or an apply is
    // at work on it. The procedure goes on when its page is closed meanwhile.
    static void Run(DtmAccess dtm, Procedure procedure);

    // These two tell the user, each in its own words, when the answer is no.
    [[nodiscard]] bool Online();
    [[nodiscard]] bool Connected();

    // True only when the user was asked, and said Yes or OK.
    [[nodiscard]] bool Confirm(const wchar_t* question);
    [[nodiscard]] bool ConfirmWarning(const wchar_t* question);
    void Inform(const wchar_t* text);
    void Refuse(const wchar_t* reason);
    // What a failure from here on means for the user, who is told so after its cause.
    void SetFailureOutcome(const wchar_t* outcome) noexcept { m_ending.stopped = outcome; }
    // How the command has left the device from here on, as the device confirmed it or the user chose it: the end of
    // the one message, when there is one, after a failure as after warnings. A procedure sets it only where the rest
    // cannot change it.
    void SetOutcome(const wchar_t* outcome) noexcept { m_ending = {outcome, outcome}; }

    // A fresh value to decide on, as a number or an enumeration. Ends the procedure when there is none.
    template <VariantScalar T>
    T Read(ParameterId id) {
        const auto value = TryConvert<T>(ReadValue(id));
        if (!value) FailOn(id, L"read from");
        return *value;
    }
    // Reads for the open pages to show, without which the procedure must not go on.
    void Require(std::initializer_list<ParameterId> ids);
    // Ends the procedure unless the device confirms the write. A write that the device leaves unanswered ends it too,
    // but may have been taken: the command then counts the device as changed, as after a confirmed one. The values
    // that the write makes out of date are so from then on, and not while the device may still refuse it. A confirmed
    // write is an answer: after a silence, the command reads again.
    void Write(ParameterId id, const CFdtVariant& value, std::initializer_list<ParameterId> outdates = {});
    // For a write that makes the device restart and drop the link, which it may do before it has confirmed, or before
    // it has answered at all: then the user is told the text. Ends the procedure when the device refuses. Once the
    // device may have restarted, no value read from it before passes for its own.
    void WriteAndLetGo(ParameterId id, const CFdtVariant& value, const wchar_t* unanswered);
    // Into the data set.
    void Store(ParameterId id, const CFdtVariant& value) { m_dtm.SetParameterValue(id, value); }

    // Reads for the open pages to show. The procedure goes on after a refusal, and the user hears of it at the end; a
    // read that the device does not answer ends it.
    void Refresh(std::initializer_list<ParameterId> ids);
    // As Refresh, for reads that nothing after them depends on: after a read that the device does not answer, the
    // procedure goes on as after a refusal, and the reads after it are not made.
    void RefreshAndGoOn(std::initializer_list<ParameterId> ids);
    void RefreshRange(ParameterId first, ParameterId last);
    // Also copies each value that arrives into the data set.
    void RefreshAndStore(std::initializer_list<ParameterId> ids);

    // Reads that show what the command has made of the device, made after every other step in the order given. Once
    // the device may have taken one of the command's writes, they are made also when a later step fails, so that the
    // pages never show what the device held before; a value that one of them cannot bring is forgotten, as an
    // out-of-date one is. While a read of the command has gone unanswered and the device has confirmed no write
    // since, none of them is made. An id that is already to be read keeps its first place.
    void RefreshAtTheEnd(std::initializer_list<ParameterId> ids);
    void RefreshRangeAtTheEnd(ParameterId first, ParameterId last);
    void RefreshAndStoreAtTheEnd(std::initializer_list<ParameterId> ids);
    // Gives the device time. Blocks the thread: nothing is painted or answered meanwhile.
    void Pause(Duration duration);
    // Polls a status byte until it no longer says busy; the window stays alive. Ends the procedure when a read fails,
    // and when the time is up.
    void WaitWhile(ParameterId status, const std::function<bool(BYTE)>& busy, Duration limit);

private:
    struct Failure {
        // Empty for the silence of the device, whose words are found at the end.
        std::wstring cause;
    };
    // How the command left the device, for the end of the message: after a failure, and after warnings alone.
    struct Ending {
        const wchar_t* stopped = L"The command was stopped.";
        const wchar_t* done = nullptr;
    };
    struct Stop {
        std::wstring cause;
        std::wstring outcome;
    };
    struct ClosingRead {
        ParameterId id;
        bool store;
    };

    explicit DeviceCommand(DtmAccess dtm) : m_dtm(std::move(dtm)) {}

    // Keeps the first failure of the steps, if any, for the user.
    void Attempt(const std::function<void()>& steps);
    void ReadAtTheEnd(ParameterId id, bool store);
    // Values that the device may have changed. Each that no read of the command brings from here on is forgotten
    // before the user is told anything: the pages show it as not read, not as the device's.
    void Outdated(std::initializer_list<ParameterId> ids);
    void MakeClosingReads();
    void ForgetOutdated() noexcept;
    // What the user is told at the end: the failure first, then the first value that could not be read again, then the
    // read that the device did not answer, unless the failure was that read; and how the command left the device.
    std::wstring Told() const;

    // Every read of the command goes through here.
    bool Fetch(ParameterId id);
    CFdtVariant ReadValue(ParameterId id);
    // Also stores the value that arrives, when asked to.
    bool Bring(ParameterId id, bool store);
    void Refresh(ParameterId id, bool store);
    void NotRefreshed(ParameterId id);
    int Show(const std::wstring& text, UINT style);
    [[noreturn]] void FailOn(ParameterId id, const wchar_t* access) const;
    // For a read without which the procedure cannot go on.
    [[noreturn]] void FailToRead(ParameterId id);
    std::wstring NotRefreshedText(ParameterId id) const;
    std::wstring SilenceText() const;
    // What the device has now as not read, as the open pages show it.
    bool ShownAsNotRead(ParameterId id) const noexcept;
    // The subject of a sentence about the value.
    std::wstring Named(ParameterId id) const;
    // Where the device holds the value, for the user to tell it from another of the same name.
    std::wstring Address(ParameterId id) const;

    const DtmAccess m_dtm;
    const WaitCursor m_cursor;
    Ending m_ending;
    // The first failure, which ended the procedure or its closing reads.
    std::optional<Stop> m_stop;
    std::optional<ParameterId> m_firstNotRefreshed;
    // They last as long as the command.
    std::vector<ClosingRead> m_closingReads;
    // Until a read brings them, or the command ends and forgets them.
    std::vector<ParameterId> m_outdated;
    bool m_deviceChanged = false;
    // The first read that the device left unanswered, and what the command could not read from then on, in order. They
    // speak for this command alone: the next one asks the device again.
    std::optional<ParameterId> m_silent;
    std::vector<ParameterId> m_unreadSinceTheSilence;
    // From a read that the device left unanswered until it confirms a write of the command.
    bool m_readsStopped = false;
};
