#pragma once

#include "communication/connection/qvFDT_BaseConnectionImpl.h"
#include "parameters/ParameterFlags.h"
#include "support/VariantConversion.h"
#include "tests/common/DeviceWindowUnderTest.h"
#include "tests/common/PageUnderTest.h"

// A configured DTM, whose pages a test opens one by one as a PageUnderTest, or all together in the "Device" window.
class PageFixture : public testing::Test, protected DeviceWindowUnderTest {
protected:
    using Texts = std::vector<std::string>;

    static constexpr int kApply = 103;
    // How often Position Control reads its block's actual mode, and how long the DTM waits for the answer to a read.
    static constexpr DWORD kBlockModeReadMs = 2000, kAnswerTimeOutMs = CqvFDT_BaseConnectionImpl::kRequestTimeoutMs;

    PageFixture() { dtm.SetUpNew(); }

    void ConnectOutOfService() {
        device.TakeOutOfService();
        dtm.Connect();
    }

    // From the posted read on, the read goes unanswered until the DTM has reported its time-out, and is refused
    // afterwards, so that nothing brings the value back.
    void TimeOut(const std::string& read, ULONG posted) {
        bool reported = false;
        dtm.channel->faultOf = [&](const BusRequest& request) {
            if (!request.Text().starts_with(read)) return BusFault::None;
            return reported ? BusFault::ServiceError : BusFault::Silence;
        };
        ASSERT_TRUE(dtm.PostRead(posted));
        reported = dtm.AwaitNoResponseReport(posted);
        ASSERT_TRUE(reported);
        dtm.channel->faultOf = [read](const BusRequest& request) {
            return request.Text().starts_with(read) ? BusFault::ServiceError : BusFault::None;
        };
    }

    // Opens the window at the page, and lets the reads end that this sets off.
    void OpenSettled(const std::wstring& page) {
        const DtmUnderTest::ReadWatch reads(dtm);
        Open(page);
        ASSERT_TRUE(reads.Settle());
        dtm.TakeTraffic();
    }

    // Shows the page, and lets the reads end that this sets off.
    void ChooseSettled(const std::wstring& page) {
        const DtmUnderTest::ReadWatch reads(dtm);
        ChoosePage(page);
        ASSERT_TRUE(reads.Settle());
    }

    // The items of the page in front, painted as they are now; without markers and labels.
    std::vector<int> Items() const {
        // A label's id, as a dialog template holds it and as a window gives it back.
        constexpr int kLabel = -1, kLabelWord = 0xFFFF;
        RedrawWindow(Page(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        std::vector<int> items;
        for (const HWND item : ChildrenOf(Page()))
            if (const int id = GetDlgCtrlID(item); id != 0 && id != kLabel && id != kLabelWord) items.push_back(id);
        return items;
    }

    // Each item of the page in front, as the technician sees it: whether it is shown and can be used, and with the
    // values, its text and its marker.
    Texts Sight(bool withValues = true) const {
        Texts items;
        for (const int id : Items()) {
            std::string seen =
                std::to_string(id) + (IsShown(id) ? " shown" : " hidden") + (IsEnabled(id) ? " usable" : " locked");
            if (withValues) seen += " \"" + ToAnsi(Text(id)) + "\" " + ToAnsi(Marker(id));
            items.push_back(seen);
        }
        return items;
    }

    SimulatedPositioner& device = dtm.channel->device;
};

// What the DTM holds of one parameter.
struct Held {
    ULONG id;
    bool inDevice;
    ULONG flags;
    std::string value, deviceValue;
};

inline std::vector<Held> HeldBy(const DtmUnderTest& dtm) {
    const auto info = dtm.As<IqvFdtParameterInfo>();
    const auto member = [&](const Variant& id, ParameterMember mask) {
        Variant value;
        ThrowIfFailed(info->GetInfo(id, Variant(ULONG{mask}), value.Receive()));
        return value;
    };
    Variant count;
    ThrowIfFailed(info->GetParameterCount(count.Receive()));
    std::vector<Held> held;
    for (ULONG position = 0; position < VariantToULong(count); ++position) {
        Variant id;
        ThrowIfFailed(info->GetParameterId(Variant(position), id.Receive()));
        held.push_back({VariantToULong(id), VariantToULong(member(id, PARINFO_KIND)) == PARAM_KIND_DEVICE,
                        VariantToULong(member(id, PARINFO_FLAGS)), Describe(member(id, PARINFO_VALUE)),
                        Describe(member(id, PARINFO_DEVICE_VALUE))});
    }
    return held;
}

// For a test that a refusal and a silence of the device must both pass: the two faults, and their parts of its name.
inline const auto kRefusedOrUnanswered = testing::Values(BusFault::ServiceError, BusFault::Silence);
inline std::string RefusedOrUnanswered(const testing::TestParamInfo<BusFault>& test) {
    return test.param == BusFault::Silence ? "Unanswered" : "Refused";
}

// Cyclic reads may fall between the requests of a command.
MATCHER_P(HasInOrder, expected, "has in this order " + testing::PrintToString(expected)) {
    auto next = expected.begin();
    for (const auto& item : arg)
        if (next != expected.end() && item == *next) ++next;
    return next == expected.end();
}
