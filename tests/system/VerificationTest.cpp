#include "interfaces/DtmEvents.h"
#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/ListStore.h"
#include "tests/common/DtmUnderTest.h"

using namespace testing;

namespace {

class Verification : public TestWithParam<std::optional<DWORD>> {
protected:
    DtmUnderTest dtm;

    void SetUp() override {
        dtm.channel->latencyMs = GetParam();
        dtm.SetUpNew();
    }

    // The device holds 50 and 40.
    void Expect(USHORT kp, USHORT ki) {
        const ListStore lists(dtm.As<IqvFDTParamList>());
        const CFdtVariant key(std::wstring(L"DeviceVerification\\") + kFFH1BusCategory);
        lists.Create(key);
        lists.Add(key, {par::KP, par::KI});
        for (const auto& [id, value] : {std::pair{par::KP, kp}, {par::KI, ki}})
            ASSERT_EQ(dtm.As<IqvFdtParameterInfo>()->SetInfo(Variant(id), Variant(PARINFO_DEFAULT), Variant(value)),
                      S_OK);
    }

    VerificationStatus Status() const {
        Variant status;
        VARIANT_BOOL ok = VARIANT_FALSE;
        dtm.As<IqvFdtDeviceVerification>()->GetVerificationSetting(status.Receive(), &ok);
        return ScalarOf<VerificationStatus>(status);
    }

    bool Ends(VerificationStatus expected) const {
        return Eventually([&] { return Status() == expected; });
    }

    // To the question whether to disconnect.
    void Answer(const wchar_t* button) const {
        dtm.frame->answerUser = [button](const UserMessage&) { return button; };
    }

    // The device is not the one that the data set describes, and the user chooses to disconnect.
    void RefuseTheDevice() {
        Expect(51, 40);
        Answer(L"buttonYes");
        dtm.SetCommunication();
        EXPECT_TRUE(Ends(VerificationStatus::Failed));
        EXPECT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));
    }

    // An online request goes online again on the same channel; the device's status document.
    std::string GoOnlineAgain() const {
        Bstr status;
        EXPECT_EQ(dtm.As<IDtmOnlineDiagnosis>()->GetDeviceStatus(status.Receive()), S_OK);
        return ToAnsi(status.Text());
    }
};

INSTANTIATE_TEST_SUITE_P(Answers, Verification, Values(std::nullopt, DWORD{5}),
                         [](const auto& info) { return info.param ? "Later" : "InsideTheCall"; });

TEST_P(Verification, ReadsOnlyWhatItsListNamesAndAsksNothingWhenTheDeviceAgrees) {
    dtm.Connect();
    EXPECT_TRUE(Ends(VerificationStatus::Done));
    EXPECT_THAT(dtm.TakeTraffic(), ElementsAre("connect", "initiate"));
    dtm.Disconnect();
    dtm.TakeTraffic();

    Expect(50, 40);
    dtm.Connect();
    EXPECT_TRUE(Ends(VerificationStatus::Done));
    EXPECT_THAT(dtm.TakeTraffic(), ElementsAre("connect", "initiate", "read 550.1", "read 550.2"));
    EXPECT_THAT(dtm.frame->userMessages, IsEmpty());
}

TEST_P(Verification, ShowsEachDifferenceAndStaysOnlineByDefault) {
    Expect(50, 41);
    dtm.channel->FailNext("read 550.1", BusFault::ServiceError);
    dtm.Connect();
    ASSERT_TRUE(Ends(VerificationStatus::Done));

    ASSERT_THAT(dtm.frame->userMessages, SizeIs(1));
    const UserMessage& question = dtm.frame->userMessages.front();
    EXPECT_EQ(question.title, L"Error: Online Device Verification");
    EXPECT_THAT(ToAnsi(question.text),
                AllOf(StartsWith("The device verification between"), HasSubstr("Parameter KP: read failed"),
                      HasSubstr("Parameter KI: \t'41' \t<>\t'40'")));
    EXPECT_EQ(dtm.State(), dsONLINE);
}

TEST_P(Verification, GoesOfflineWhenTheUserSaysSoAndChecksAgainNextTime) {
    RefuseTheDevice();
    EXPECT_THAT(dtm.TakeTraffic(),
                ElementsAre("connect", "initiate", "read 550.1", "read 550.2", "fmsAbort", "disconnect"));

    dtm.channel->device.Set({550, 1}, "0033");
    EXPECT_THAT(GoOnlineAgain(), HasSubstr("statusFlag=\"ok\""));
    EXPECT_TRUE(Ends(VerificationStatus::Done));
    EXPECT_THAT(dtm.frame->userMessages, SizeIs(1));
}

// The event that says that the DTM has reached "online" comes from a thread of its own, so it may come once the DTM
// has gone offline again; here it comes then on purpose. It must not let the device that the user refused pass for
// verified the next time.
TEST_P(Verification, AnOnlineEventThatComesOfflineLetsNoRefusedDevicePass) {
    RefuseTheDevice();
    ASSERT_THAT(dtm.TakeMessages(), SizeIs(1));
    dtm.TakeTraffic();

    ASSERT_EQ(dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(Variant(DTMEVT_REACHED_ONLINE), Variant(long{dsGOINGONLINE})),
              S_OK);
    EXPECT_EQ(Status(), VerificationStatus::Failed);
    EXPECT_THAT(dtm.TakeTraffic(), IsEmpty());

    Answer(L"buttonNo");
    GoOnlineAgain();
    EXPECT_TRUE(Ends(VerificationStatus::Done));
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Parameter KP: \t'51' \t<>\t'50'")));
}

TEST_P(Verification, ATranslationIsNoFormat) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    const Bstr translation(
        L"<localization><ToolkitMessages><Message id='7003'><locale code='en-us'>%d %s %s%n</locale></Message>"
        L"</ToolkitMessages></localization>");
    ASSERT_EQ(dtm.As<IqvFdtTranslation>()->LoadTranslation(translation, &ok), S_OK);
    Expect(50, 40);
    dtm.channel->FailNext("read 550.1", BusFault::ServiceError);
    dtm.Connect();
    ASSERT_TRUE(Ends(VerificationStatus::Done));
    EXPECT_THAT(dtm.frame->userMessages, ElementsAre(Field(&UserMessage::text, HasSubstr(L"%d Parameter KP %s%n"))));
}

TEST_P(Verification, FailsWithoutAQuestionWhenTheLinkIsLost) {
    Expect(50, 40);
    dtm.channel->FailNext("read 550.1", BusFault::Abort);
    dtm.SetCommunication();
    EXPECT_TRUE(Ends(VerificationStatus::Failed));
    EXPECT_THAT(dtm.frame->userMessages, Each(Field(&UserMessage::title, IsEmpty())));
}

}  // namespace
