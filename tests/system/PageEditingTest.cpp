#include "interfaces/Notifications.h"
#include "parameters/ParameterIds.h"
#include "platform/Wait.h"
#include "platform/window/PropertyPage.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kMode = 3012, kToggle = 3048, kDeadband = 3039, kKF = 3010, kKP = 3040, kKI = 3053, kLastGain = 3009;

// The parameters page, out of service and showing the device's values.
class PageEditing : public PageFixture {
protected:
    void SetUp() override {
        ConnectOutOfService();
        ASSERT_TRUE(Eventually([&] {
            return page.IsEnabled(kKP) && page.Text(kDeadband) == L"0.5" && page.Text(kKP) == L"50" &&
                   page.Text(kKI) == L"40" && page.Text(kKF) == L"20" && page.Text(kLastGain) == L"5";
        }));
        dtm.TakeWrites();
    }

    PageUnderTest page{dtm, CLSID_On_Parameters};
};

TEST_F(PageEditing, ApplyWritesTheEditedValuesRoundedToTheirDisplay) {
    EXPECT_FALSE(page.Dirty());
    page.Type(kKP, L"120");
    page.Type(kDeadband, L"1,26");
    page.Type(kKI, L"40");  // as it is in the device
    EXPECT_TRUE(page.Dirty());
    EXPECT_EQ(page.Marker(kKP), L"*");
    EXPECT_EQ(page.Marker(kKI), L"");

    EXPECT_EQ(page->Apply(), S_OK);

    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 551.0=3FA66666", "write 550.1=0078"));
    EXPECT_FALSE(page.Dirty());
    EXPECT_EQ(page.Text(kDeadband), L"1.3");
    EXPECT_EQ(page.Marker(kKP), L"");
}

TEST_F(PageEditing, AnInvalidFieldKeepsEverythingFromBeingWritten) {
    const std::pair<int, const wchar_t*> cases[] = {{kKP, L"501"},      {kKP, L""},         {kKP, L"5o"},
                                                    {kKP, L"-1"},       {kKP, L"1,5"},      {kDeadband, L""},
                                                    {kDeadband, L"5o"}, {kDeadband, L"nan"}};
    page.Type(kKF, L"21");
    for (const auto& [field, text] : cases) {
        SCOPED_TRACE(ToAnsi(text));
        const std::wstring before = page.Text(field);
        page.Type(field, text);
        EXPECT_EQ(page.Marker(field), L"!");
        EXPECT_EQ(page->Apply(), E_FAIL);
        page.Type(field, before);
    }
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
}

TEST_F(PageEditing, EveryRefusedWriteIsNamedAndCanBeAppliedAgain) {
    page.Type(kDeadband, L"2");
    page.Type(kKP, L"120");
    page.Type(kKI, L"41");
    dtm.channel->FailNext("write 550.1", BusFault::ServiceError);
    dtm.channel->FailNext("write 550.2", BusFault::ServiceError);

    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 551.0=40000000", "write 550.1=0078", "write 550.2=0029"));
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(L"The value of \"KP\" was not written.\r\nThe value of \"KI\" was not written."));
    EXPECT_TRUE(page.Dirty());
    EXPECT_EQ(page.Marker(kDeadband) + L"|" + page.Marker(kKP) + page.Marker(kKI), L"|**");

    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 550.1=0078", "write 550.2=0029"));
}

// The device takes KP, and answers after the DTM has given the write up: it may hold 120 or 50, so the DTM holds
// neither, and the edit stays for a second Apply to settle. What comes after it is not sent; what was refused before it
// is told first.
TEST_F(PageEditing, AWriteThatTheDeviceDoesNotAnswerIsToldAsInDoubtAndKeptForAnotherApply) {
    page.Type(kDeadband, L"2");
    page.Type(kKP, L"120");
    page.Type(kKI, L"41");
    page.Type(kKF, L"21");
    bool lateAnswerCame = false;
    dtm.channel->FailNext("write 551.0", BusFault::ServiceError);
    dtm.channel->FailNext("write 550.1", BusFault::Late, [&] { lateAnswerCame = true; });

    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 551.0=40000000", "write 550.7=0015", "write 550.1=0078"));
    EXPECT_THAT(
        dtm.TakeMessages(),
        ElementsAre(L"The value of \"Deadband\" was not written.\r\nThe value of \"KP\" was sent to the device, "
                    L"which did not answer, so it may or may not have taken it.\r\nThe value of \"KI\" was not "
                    L"sent."));
    EXPECT_EQ(dtm.DeviceValue(par::KP), "EMPTY");
    EXPECT_EQ(dtm.DeviceValue(par::KF), "UI2 21");
    EXPECT_EQ(page.Text(kKP) + page.Marker(kKP) + page.Text(kKF) + page.Marker(kKF) + page.Text(kKI) + page.Marker(kKI),
              L"120*2141*");
    EXPECT_TRUE(page.Dirty());
    ASSERT_TRUE(Eventually([&] { return lateAnswerCame; }));
    EXPECT_EQ(device.Read({550, 1}), "0078");

    dtm.TakeWrites();
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 551.0=40000000", "write 550.1=0078", "write 550.2=0029"));
    EXPECT_EQ(dtm.DeviceValue(par::KP), "UI2 120");
    EXPECT_EQ(page.Text(kKP) + page.Marker(kKP), L"120");
    EXPECT_FALSE(page.Dirty());
}

TEST_F(PageEditing, AnEditOutlastsRefreshesStateChangesAndAnUpload) {
    page.Type(kKP, L"120");
    device.Set({550, 1}, "0007");
    device.Set({550, 2}, "0008");

    ASSERT_TRUE(dtm.ReadFromDevice(par::KP));
    ASSERT_TRUE(dtm.Upload());
    dtm.As<IqvFdtActiveXContainer>()->BroadcastNotification(Variant(AXN_STATE_CHANGED),
                                                            MakeVariantArray({ULONG{par::KP}, Variant()}));

    EXPECT_EQ(page.Text(kKI), L"8");
    EXPECT_EQ(page.Text(kKP), L"120");
    ASSERT_TRUE(page.Dirty());
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 550.1=0078"));
}

// Not by the technician's doing: the next Apply says so, once.
TEST_F(PageEditing, AnEditGivesWayToTheRealValueWhenTheValveGoesIntoServiceAndIsToldAsLost) {
    page.Type(kKP, L"120");
    page.Type(kKI, L"41");
    device.Set({417, 1}, "10");
    ASSERT_TRUE(dtm.ReadFromDevice(par::TransducerActualMode));

    ASSERT_TRUE(Eventually([&] { return !page.IsEnabled(kKP); }));
    EXPECT_EQ(page.Text(kKP) + page.Marker(kKP), L"50");
    EXPECT_TRUE(page.Dirty());

    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(L"The value of \"KP\" was not written.\r\nThe value of \"KI\" was not written."));
    EXPECT_FALSE(page.Dirty());
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
}

// The message of a refused write pumps, and a read that comes meanwhile puts the valve into service.
TEST_F(PageEditing, AnEditThatGoesWhileTheUserIsToldOfItLeavesNothingToApply) {
    page.Type(kKP, L"120");
    dtm.channel->FailNext("write 550.1", BusFault::ServiceError);
    dtm.frame->answerUser = [&](const UserMessage&) {
        device.Set({417, 1}, "10");
        dtm.ReadFromDevice(par::TransducerActualMode);
        return L"buttonOk";
    };

    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"The value of \"KP\" was not written."));
    EXPECT_EQ(page.Text(kKP) + page.Marker(kKP), L"50");
    EXPECT_FALSE(page.IsEnabled(kKP));
    EXPECT_FALSE(page.Dirty());
}

TEST_F(PageEditing, WhatIsTypedDuringAnApplyWaitsForTheNext) {
    page.Type(kDeadband, L"2");
    page.Type(kKP, L"120");
    dtm.channel->faultOf = [&](const BusRequest& request) {
        if (request.Text().starts_with("write 551"))
            for (const int field : {kKP, kKI}) page.Type(field, L"1");
        return BusFault::None;
    };

    EXPECT_EQ(page->Apply(), S_FALSE);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 551.0=40000000", "write 550.1=0078"));
    EXPECT_EQ(page.Text(kKP) + page.Marker(kKP) + page.Text(kKI) + page.Marker(kKI), L"1*1*");
    dtm.channel->faultOf = nullptr;
}

// The lost link locks the page, and the edit waits in it for the link to come back. A frame that applies the page
// meanwhile is told that the edit was not written, and the page stays dirty.
TEST_F(PageEditing, AnEditThatTheLostLinkCannotTakeIsNotWrittenAndFailsTheApply) {
    page.Type(kKP, L"120");
    dtm.channel->AbortLink();
    ASSERT_TRUE(Eventually([&] { return !page.IsEnabled(kKP); }));
    ASSERT_TRUE(Eventually([&] { return !dtm.frame->userMessages.empty(); }));
    dtm.TakeMessages();

    EXPECT_TRUE(page.Dirty());
    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"The value of \"KP\" was not written: it cannot be changed at the "
                                                L"moment, and waits in its field."));
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
    EXPECT_EQ(page.Text(kKP) + page.Marker(kKP), L"120*");
    EXPECT_TRUE(page.Dirty());
}

using PageEditingAlone = PageEditing;

TEST_F(PageEditingAlone, TabStaysInThePageUntilItsEdge) {
    SetFocus(page.Item(kKF));
    EXPECT_TRUE(page.Press(VK_TAB));
    EXPECT_EQ(GetFocus(), page.Item(kKP));
    EXPECT_FALSE(page.Press(VK_RETURN));

    SetFocus(page.Item(kLastGain));
    EXPECT_FALSE(page.Press(VK_TAB));

    SetFocus(page.Item(kDeadband));
    EXPECT_TRUE(page.Press(VK_TAB, true));
    EXPECT_EQ(GetFocus(), page.Item(kToggle));
    EXPECT_EQ(WindowStyle(page.Item(kToggle)) & BS_TYPEMASK, DWORD{BS_DEFPUSHBUTTON});
    EXPECT_FALSE(page.Press(VK_TAB, true));  // the mode list before it is disabled

    EXPECT_TRUE(page.Press(VK_RETURN));
    EXPECT_EQ(page.Text(kMode), L"Auto");

    SetFocus(page.Item(kKP));
    EXPECT_EQ(WindowStyle(page.Item(kToggle)) & BS_TYPEMASK, DWORD{BS_PUSHBUTTON});
}

TEST_F(PageEditingAlone, EscapePutsBackWhatTheFieldHeldWhenItGotTheFocus) {
    SetFocus(page.Item(kKP));
    page.Type(kKP, L"999");
    EXPECT_TRUE(page.Press(VK_ESCAPE));
    EXPECT_EQ(page.Text(kKP) + page.Marker(kKP), L"50");

    page.Type(kKP, L"60");
    SetFocus(page.Item(kKI));
    SetFocus(page.Item(kKP));
    page.Type(kKP, L"x");
    EXPECT_TRUE(page.Press(VK_ESCAPE));
    EXPECT_EQ(page.Text(kKP) + page.Marker(kKP), L"60*");
}

TEST_F(PageEditingAlone, ATextOnItsWayToANewValueIsNotRefreshed) {
    SetFocus(page.Item(kDeadband));
    page.Type(kDeadband, L".5");
    ASSERT_TRUE(dtm.ReadFromDevice(par::Deadzone));
    EXPECT_EQ(page.Text(kDeadband), L".5");

    SetFocus(page.Item(kKP));
    EXPECT_EQ(page.Text(kDeadband), L"0.5");
}

using Pages = PageFixture;

TEST_F(Pages, CyclicValuesAreReadOnlyWhileThePageIsShown) {
    constexpr int kTotalTravel = 3018;
    dtm.Connect();
    const PageUnderTest page(dtm, CLSID_On_Setup);
    device.Pin({516}, EncodeFloat(1234.5));
    ASSERT_TRUE(Eventually([&] { return page.Text(kTotalTravel) == L"1234.5"; }));
    ASSERT_TRUE(Eventually([&] { return dtm.channel->Traffic("read 516").size() >= 3; }));

    page->Show(SW_HIDE);
    ASSERT_TRUE(dtm.AwaitOwedAnswers());  // the read that was on its way
    dtm.TakeTraffic();
    PauseWithMessagePump(2500);
    EXPECT_THAT(dtm.TakeTraffic(), IsEmpty());
}

TEST_F(Pages, EverySettingReachesItsOwnAddress) {
    ConnectOutOfService();
    const PageUnderTest setup(dtm, CLSID_On_Setup), curve(dtm, CLSID_On_UserSetChar);
    ASSERT_TRUE(Eventually([&] { return setup.IsEnabled(3032) && curve.IsEnabled(3032); }));

    setup.Choose(3035, L"Reverse");
    for (const int field : {3019, 3015, 3016, 3017, 3032, 3033, 3034, 3012, 3013, 3014, 3021}) setup.Type(field, L"2");
    EXPECT_EQ(setup->Apply(), S_OK);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 527.0=01", "write 549.1=0002", "write 549.2=0002",
                                              "write 503.0=40000000", "write 504.0=40000000", "write 554.1=40000000",
                                              "write 554.2=40000000", "write 512.0=40000000", "write 511.0=40000000",
                                              "write 508.0=40000000", "write 509.0=40000000", "write 513.0=40000000"));

    curve.Choose(3022, L"Custom curve");
    curve.Type(3033, L"12");
    curve.Type(3032, L"110");
    EXPECT_EQ(curve->Apply(), S_OK);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 545.0=03", "write 548.2=41400000", "write 548.11=42DC0000"));
}

TEST_F(Pages, AValueThatTheDeviceWithholdsDoesNotBlockTheOthers) {
    dtm.channel->faultOf = [](const BusRequest& request) {
        return request.Text() == "read 550.2" ? BusFault::ServiceError : BusFault::None;
    };
    ConnectOutOfService();
    const PageUnderTest page(dtm, CLSID_On_Parameters);
    ASSERT_TRUE(Eventually([&] { return page.IsEnabled(kKP) && page.Text(kKP) == L"50"; }));
    EXPECT_EQ(page.Text(kKI) + page.Marker(kKI), L"?");

    page.Type(kKP, L"120");
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre("write 550.1=0078"));
}

// Once the device has left a write unanswered, Apply sends nothing more: the technician waits out one time-out, not
// one for each edit, nor does the frame go on to the next page's. Every edit stays for an Apply when it answers again.
TEST_F(Pages, ApplyToASilentDeviceStopsAtItsFirstUnansweredWrite) {
    constexpr int kPvZero = 3019;
    // The eight settings of Control Parameters, in the order of its map, and the write of each.
    const struct {
        int field;
        const wchar_t* typed;
        const char* write;
    } settings[] = {{kDeadband, L"2", "write 551.0=40000000"}, {kKF, L"21", "write 550.7=0015"},
                    {kKP, L"120", "write 550.1=0078"},         {kKI, L"41", "write 550.2=0029"},
                    {3056, L"33", "write 550.3=0021"},         {3007, L"11", "write 550.4=000B"},
                    {3008, L"12", "write 550.5=000C"},         {kLastGain, L"13", "write 550.6=000D"}};
    const auto seen = [&] {
        std::wstring texts;
        for (const auto& setting : settings) texts += Text(setting.field) + Marker(setting.field) + L' ';
        return texts + (IsEnabled(kApply) ? L"Apply" : L"no Apply");
    };
    device.TakeOutOfService();
    OpenSettled(L"Setup");
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kPvZero) && !Text(kPvZero).empty(); }));
    Type(kPvZero, L"77");
    ChooseSettled(L"Control Parameters");
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kKP) && Text(kKP) == L"50"; }));
    for (const auto& setting : settings) Type(setting.field, setting.typed);
    const std::wstring edited = seen();
    ASSERT_EQ(edited, L"2* 21* 120* 41* 33* 11* 12* 13* Apply");
    dtm.TakeTraffic();

    // The link's keep-alive reads are answered, so that the link stays.
    dtm.channel->faultOf = [](const BusRequest& request) {
        return request.Text().starts_with("read 413") ? BusFault::None : BusFault::Silence;
    };
    const ULONGLONG clicked = GetTickCount64();
    Click(kApply);
    RecordProperty("MillisecondsOfTheApply", std::to_string(GetTickCount64() - clicked));
    dtm.channel->faultOf = nullptr;

    // The open pages' own reads go on meanwhile, unanswered too.
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre(settings[0].write));
    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(L"The value of \"Deadband\" was sent to the device, which did not answer, so it may or may "
                            L"not have taken it.\r\nThe values of \"KF\", \"KP\", \"KI\", \"KD\", \"KP_\", \"KI_\" and "
                            L"\"KD_\" were not sent."));
    EXPECT_EQ(ChosenPage(), L"Control Parameters");
    EXPECT_EQ(seen(), edited);
    ChooseSettled(L"Setup");
    EXPECT_EQ(Text(kPvZero) + Marker(kPvZero), L"77*");
    dtm.TakeTraffic();

    Click(kApply);
    std::vector<std::string> writes;
    for (const auto& setting : settings) writes.push_back(setting.write);
    writes.push_back("write 549.1=004D");
    EXPECT_THAT(dtm.TakeWrites(), testing::ElementsAreArray(writes));
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_EQ(Text(kPvZero) + Marker(kPvZero), L"77");
    ChoosePage(L"Control Parameters");
    EXPECT_EQ(seen(), L"2.0 21 120 41 33 11 12 13 no Apply");
}

TEST_F(Pages, TwoDtmsKeepTheirOwnValuesAndEdits) {
    DtmUnderTest other({.systemTag = L"FV-102"});
    other.SetUpNew();
    other.channel->device.Set({550, 1}, "0009");
    other.Connect();
    ConnectOutOfService();
    const PageUnderTest first(dtm, CLSID_On_Parameters), second(other, CLSID_On_Parameters);
    ASSERT_TRUE(
        Eventually([&] { return first.IsEnabled(kKP) && first.Text(kKP) == L"50" && second.Text(kKP) == L"9"; }));

    first.Type(kKP, L"120");
    EXPECT_FALSE(second.Dirty() || second.IsEnabled(kKP));
}

TEST_F(Pages, TheTitleIsTranslatedOnceThePageKnowsItsDtm) {
    const auto fresh = CreateByClassId<IPropertyPage>(CLSID_On_Setup);
    EXPECT_EQ(PageInfoOf(*fresh.Get())->title, L"Title");

    const PageUnderTest page(dtm, CLSID_On_Setup);
    const auto info = PageInfoOf(*page.operator->());
    EXPECT_EQ(info->title, L"Setup");
    EXPECT_EQ(info->docString, L"Your Help String");
}

TEST_F(Pages, APageWhoseInitFailsDoesNotHoldUpTheRelease) {
    const auto page = CreateByClassId<IqvFdtPropertyPageControl>(CLSID_On_Setup);
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(page->Init(Bstr(L"<FDT"), dtm.As<IDtm>().Get(), &ok), S_FALSE);
    EXPECT_FALSE(ok);

    dtm.Release();
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

}  // namespace
