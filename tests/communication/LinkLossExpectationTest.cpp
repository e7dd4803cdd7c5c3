#include "communication/client/LinkLossExpectation.h"

namespace {

constexpr ULONGLONG kConfirmedAt = 50'000;

TEST(LinkLossExpectation, HoldsFromTheAnnouncementUntilTenSecondsAfterTheConfirmation) {
    const struct {
        const char* when;
        ULONGLONG now;
        bool covered;
    } cases[] = {
        {"at the confirmation", kConfirmedAt, true},
        {"just inside the ten seconds", kConfirmedAt + 9'999, true},
        {"after the ten seconds", kConfirmedAt + 10'000, false},
    };
    for (const auto& [when, now, covered] : cases) {
        SCOPED_TRACE(when);
        LinkLossExpectation expectation;
        EXPECT_FALSE(expectation.Covers(0));
        expectation.Announce();
        // Before the device has confirmed, the link may drop at any time.
        EXPECT_TRUE(expectation.Covers(kConfirmedAt + 60'000));
        expectation.Confirm(kConfirmedAt);
        EXPECT_EQ(expectation.Covers(now), covered);
    }
}

TEST(LinkLossExpectation, EndsWhenWithdrawnAndIsNotConfirmedWithoutAnAnnouncement) {
    LinkLossExpectation expectation;
    expectation.Confirm(kConfirmedAt);
    EXPECT_FALSE(expectation.Covers(kConfirmedAt));

    expectation.Announce();
    expectation.Withdraw();
    EXPECT_FALSE(expectation.Covers(kConfirmedAt));
    expectation.Confirm(kConfirmedAt);
    EXPECT_FALSE(expectation.Covers(kConfirmedAt));

    // A confirmed one, too.
    expectation.Announce();
    expectation.Confirm(kConfirmedAt);
    expectation.Withdraw();
    EXPECT_FALSE(expectation.Covers(kConfirmedAt));
}

}  // namespace
