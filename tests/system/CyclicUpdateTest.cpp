#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/ListStore.h"
#include "tests/system/StandInPage.h"

using namespace testing;

namespace {

class CyclicUpdate : public Test {
protected:
    void SetUp() override {
        dtm.SetUpNew();
        page->Open();
    }
    void TearDown() override { page->Close(); }

    // Each list's name with its members.
    std::vector<std::string> Cycles() const {
        const ListStore lists(dtm.As<IqvFDTParamList>());
        std::vector<std::string> cycles;
        for (const CFdtVariant& list : lists.Children(L"DYNAMIC_UPDATE"))
            cycles.push_back(ToAnsi(TextOf(list.bstrVal)) + " " + Describe(MakeVariantArray(lists.Members(list))));
        return cycles;
    }

    bool IsMarkedCyclic(ParameterId id) const {
        Variant flags;
        ThrowIfFailed(dtm.As<IqvFdtParameterInfo>()->GetInfo(Variant(id), Variant(PARINFO_FLAGS), flags.Receive()));
        return flags.ulVal & PARAM_CYCLIC;
    }

    size_t ReadsOf(const char* address) const { return dtm.channel->Traffic(std::string("read ") + address).size(); }

    DtmUnderTest dtm;
    const Object<StandInPage> page = Create<StandInPage>(dtm, L"page");
};

TEST_F(CyclicUpdate, TheListsFollowThePageInWholeSeconds) {
    page->Show({{par::KP, 250}, {par::Deadzone, 1500}, {par::PositionFeedback, 2999}, {par::Heartbeat, 0}});
    EXPECT_THAT(Cycles(), ElementsAre("UPDATE_CYCLE_1 [UI4 1019, UI4 1017]", "UPDATE_CYCLE_2 [UI4 1065]"));
    EXPECT_TRUE(IsMarkedCyclic(par::Deadzone));

    page->Show({{par::KP, 250}, {par::PositionFeedback, 5000}});
    EXPECT_THAT(Cycles(), ElementsAre("UPDATE_CYCLE_1 [UI4 1019]", "UPDATE_CYCLE_5 [UI4 1065]"));
    EXPECT_FALSE(IsMarkedCyclic(par::Deadzone));

    page->Hide();
    EXPECT_THAT(Cycles(), IsEmpty());
}

TEST_F(CyclicUpdate, ASharedParameterIsReadAtTheShortestPeriodUntilTheLastPageLetsItGo) {
    const auto other = Create<StandInPage>(dtm, L"other");
    other->Open();
    page->Show({{par::KP, 5000}, {par::Deadzone, 1000}});
    other->Show({{par::KP, 2000}});
    EXPECT_THAT(Cycles(), ElementsAre("UPDATE_CYCLE_1 [UI4 1017]", "UPDATE_CYCLE_2 [UI4 1019]"));

    other->Hide();
    EXPECT_THAT(Cycles(), ElementsAre("UPDATE_CYCLE_1 [UI4 1017]", "UPDATE_CYCLE_5 [UI4 1019]"));

    other->Show({{par::KP, 2000}});
    page->Hide();
    EXPECT_THAT(Cycles(), ElementsAre("UPDATE_CYCLE_2 [UI4 1019]"));
    EXPECT_TRUE(IsMarkedCyclic(par::KP));

    other->Close();
    EXPECT_THAT(Cycles(), IsEmpty());
    EXPECT_FALSE(IsMarkedCyclic(par::KP));
}

TEST_F(CyclicUpdate, EachListIsReadAtItsOwnPaceWhileThePageIsShown) {
    dtm.channel->device.Set({550, 1}, "0078");
    page->Show({{par::KP, 1000}, {par::Deadzone, 60000}});
    dtm.Connect();

    ASSERT_TRUE(Eventually([&] { return ReadsOf("550.1") == 1; }));
    const ULONGLONG first = GetTickCount64();
    ASSERT_TRUE(Eventually([&] { return ReadsOf("550.1") == 4; }));
    EXPECT_GT(GetTickCount64() - first, 2000u);
    EXPECT_EQ(ReadsOf("551.0"), 1u);
    EXPECT_THAT(page->notifications, Contains("9997 [UI4 1019, UI2 120]"));

    page->Hide();
    ASSERT_TRUE(dtm.AwaitOwedAnswers());  // the read that was on its way
    dtm.TakeTraffic();
    PauseWithMessagePump(1500);
    EXPECT_THAT(dtm.TakeTraffic(), IsEmpty());
}

TEST_F(CyclicUpdate, AnUploadWaitsForTheReadInFlightAndGoesAheadOfTheOthers) {
    page->Show({{par::KP, 30000}, {par::Deadzone, 60000}});
    dtm.channel->lateMs = 1500;
    dtm.channel->FailNext("read 550.1", BusFault::Late);
    dtm.Connect();
    ASSERT_TRUE(Eventually([&] { return ReadsOf("550.1") == 1; }));
    dtm.TakeTraffic();

    EXPECT_TRUE(dtm.Upload());
    ASSERT_TRUE(Eventually([&] { return ReadsOf("551.0") == 2; }));
    const auto traffic = dtm.TakeTraffic();
    ASSERT_THAT(traffic, SizeIs(91));
    EXPECT_EQ(traffic.front(), "read 486.0");
    EXPECT_EQ(traffic.back(), "read 551.0");
}

TEST_F(CyclicUpdate, EveryListIsDueAgainAfterALostLink) {
    page->Show({{par::KP, 60000}});
    dtm.channel->FailNext("read 550.1", BusFault::Abort);
    dtm.SetCommunication();
    ASSERT_TRUE(Eventually([&] { return ReadsOf("550.1") == 1 && dtm.State() == dsCOMMUNICATIONSET; }));

    dtm.Disconnect();
    dtm.Connect();
    EXPECT_TRUE(Eventually([&] { return ReadsOf("550.1") == 2; }));
    EXPECT_TRUE(dtm.Upload());
}

}  // namespace
