#pragma once

#include <set>
#include <string>

#include "host/FrameDocuments.h"
#include "host/HostedDtm.h"
#include "interfaces/DtmState.h"
#include "interfaces/VK_6930_FF.h"
#include "platform/Scope.h"
#include "tests/common/Testing.h"

// The registered DTM in the host's frame, with a view of its state and parameters.
class DtmUnderTest : public HostedDtm {
public:
    using HostedDtm::HostedDtm;

    long State() const;
    bool Reaches(DtmState state) const {
        return Eventually([&] { return State() == state; });
    }

    // As Describe gives them.
    std::string Value(ULONG id) const;
    std::string DeviceValue(ULONG id) const;
    void SetValue(ULONG id, const Variant& value) const;
    // The parameter's flags, as a frame reads them.
    ULONG Flags(ULONG id) const;

    // Whether the DTM reports success.
    bool ReadFromDevice(ULONG id) const;
    bool WriteToDevice(ULONG id, const Variant& value) const;
    // Asks for a read as a page does, and tells whether the DTM sent it: nobody waits for the answer.
    bool PostRead(ULONG id) const;
    bool IsDirty() const { return As<IPersistStreamInit>()->IsDirty() == S_OK; }

    // These pump messages until the event, and tell whether it came in time.
    // The answer to a request with this text, such as "read 615.2", sent from now on or on its way.
    bool AwaitAnswerTo(const std::string& request, DWORD withinMs = kEventuallyMs) const;
    // Every answer that is on its way.
    bool AwaitOwedAnswers() const;
    // The DTM's report in the frame's error list that a request for the parameter got no answer.
    bool AwaitNoResponseReport(ULONG id, DWORD withinMs = kEventuallyMs) const;
    // The document that the DTM gave the frame's callback for the request with this invoke id; empty when none came.
    std::wstring AwaitResponse(const char* method, const std::wstring& invokeId) const;

    // The reads that the DTM's update lists make now, as the bus shows them: "read 550.1".
    std::set<std::string> CyclicReads() const;

    // Watches the answers from its making, which must come before a page is shown, until its end.
    class ReadWatch {
    public:
        explicit ReadWatch(const DtmUnderTest& dtm);
        // Pumps messages until the reads have ended that showing the page set off: each read of the update lists
        // answered since the watch began, whatever its round, and no answer owed.
        bool Settle() const;

    private:
        const DtmUnderTest& m_dtm;
        std::set<std::string> m_read;
        const ScopedValue<decltype(FFH1Channel::onAnswer)> m_recorded;
    };

    // The bus traffic since the last call, without the keep-alive read that comes every five seconds.
    std::vector<std::string> TakeTraffic() const;
    // The writes among it.
    std::vector<std::string> TakeWrites() const;
    // What the user was asked and told since the last call.
    std::vector<std::wstring> TakeMessages() const;
};
