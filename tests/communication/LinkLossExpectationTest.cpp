#include "communication/client/LinkLossExpectation.h"

namespace {

constexpr ULONGLONG kConfirmedAt = 50'000;
constexpr ULONG kLastAnswer = 7;

TEST(LinkLossExpectation, HoldsFromTheAnnouncementUntilTheLinkHasShownThatItSurvived) {
    const struct {
        const char* when;
        ULONG lastAnswer;
        ULONGLONG now;
        bool covered;
    } cases[] = {
        {"at the confirmation", kLastAnswer, kConfirmedAt, true},
        {"just inside the ten seconds", kLastAnswer, kConfirmedAt + 9'999, true},
        {"after the ten seconds", kLastAnswer, kConfirmedAt + 10'000, false},
        {"after an answer", kLastAnswer + 1, kConfirmedAt + 1, false},
    };
    for (const auto& [when, lastAnswer, now, covered] : cases) {
        SCOPED_TRACE(when);
        LinkLossExpectation expectation;
        EXPECT_FALSE(expectation.Covers(0, 0));
        expectation.Announce();
        // Before the device has confirmed, the link may drop at any time and after any answer.
        EXPECT_TRUE(expectation.Covers(kLastAnswer, kConfirmedAt));
        expectation.Confirm(kLastAnswer, kConfirmedAt);
        EXPECT_EQ(expectation.Covers(lastAnswer, now), covered);
        // An expectation that has ended stays ended.
        EXPECT_EQ(expectation.Covers(kLastAnswer, kConfirmedAt), covered);
    }
}

TEST(LinkLossExpectation, EndsWhenWithdrawnAndIsNotConfirmedWithoutAnAnnouncement) {
    LinkLossExpectation expectation;
    expectation.Confirm(kLastAnswer, kConfirmedAt);
    EXPECT_FALSE(expectation.Covers(kLastAnswer, kConfirmedAt));

    expectation.Announce();
    expectation.Withdraw();
    expectation.Confirm(kLastAnswer, kConfirmedAt);
    EXPECT_FALSE(expectation.Covers(kLastAnswer, kConfirmedAt));
}

}  // namespace
