#include "interfaces/DtmEvents.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DtmUnderTest.h"
#include "tests/system/StandIns.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr long kGeneral = 1, kImportExport = 2;
constexpr char kNotEditable[] = "9993 BOOL 0";

class OpenControls : public testing::Test {
protected:
    OpenControls() {
        dtm.SetUpNew();
        dtm.Save();  // the lock is given back only for a stored data set
        dtm.frame->calls.clear();
    }

    ~OpenControls() override {
        for (const wchar_t* key : {L"a", L"b", L"c"}) Finish(key);
    }

    Object<StandInControl> Start(const wchar_t* key, long function, ControlRole role = AXROLE_FUNCTION) {
        const auto control = Create<StandInControl>();
        control->functionCall = FunctionCallDocument(function);
        EXPECT_EQ(management->ControlStarted(Bstr(key), control->ControllingUnknown(), role), S_OK);
        return control;
    }

    void Finish(const wchar_t* key) { EXPECT_EQ(management->ControlFinished(Bstr(key)), S_OK); }

    HRESULT Broadcast() { return container->BroadcastMessage(CFdtVariant(), Bstr(L"hello"), CFdtVariant()); }

    DtmUnderTest dtm;
    const ComPtr<IqvFdtActiveXManagement> management = dtm.As<IqvFdtActiveXManagement>();
    const ComPtr<IqvFdtActiveXContainer> container = dtm.As<IqvFdtActiveXContainer>();
};

TEST_F(OpenControls, AStartingControlIsToldAllThatItNeeds) {
    EXPECT_THAT(Start(L"a", kGeneral)->log,
                ElementsAre("container", "state 8", StartsWith("9996 BSTR <fdt:DtmDeviceType"), "9988 UI4 8",
                            HasSubstr("\\htm\\"), "9984 I4 1033", "9998 BOOL 0", "9999 UI2 0", "update list?"));
}

TEST_F(OpenControls, AControlWithAnUnreadableFunctionCallIsNotRegistered) {
    const auto control = Create<StandInControl>();
    control->functionCall = L"<FDT";
    EXPECT_EQ(management->ControlStarted(Bstr(L"a"), control->ControllingUnknown(), AXROLE_FUNCTION), S_FALSE);
    Broadcast();
    EXPECT_THAT(control->log, ElementsAre("container"));
}

TEST_F(OpenControls, TheDataSetIsLockedFromTheFirstFunctionToTheLast) {
    Start(L"c", kGeneral, AXROLE_PAGE);
    EXPECT_EQ(dtm.frame->CountOf("LockDataSet"), 0u);
    Start(L"a", kGeneral);
    Start(L"b", kImportExport);
    Start(L"b", kImportExport);
    Finish(L"c");
    Finish(L"a");
    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), 0u);
    Finish(L"b");
    Finish(L"b");
    EXPECT_EQ(dtm.frame->CountOf("LockDataSet"), 1u);
    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), 1u);

    ASSERT_TRUE(Eventually([&] { return dtm.frame->CountOf("OnApplicationClosed") >= 2; }));
    const auto closed = dtm.frame->CallsOf("OnApplicationClosed");
    EXPECT_EQ(closed[0].arguments[0] + closed[1].arguments[0], L"ab");
}

TEST_F(OpenControls, ARefusedLockMakesThemReadOnlyAndLeavesNothingToGiveBackLater) {
    const auto initialized = [&] {
        dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(CFdtVariant(DTMEVT_CONTROL_INITIALIZED), CFdtVariant());
    };
    dtm.frame->grantsLock = false;
    const auto refused = Start(L"a", kGeneral);
    EXPECT_EQ(refused->log.back(), kNotEditable);
    refused->log.clear();
    initialized();
    EXPECT_THAT(refused->log, ElementsAre(kNotEditable));
    Finish(L"a");

    dtm.frame->grantsLock = true;
    const auto granted = Start(L"b", kGeneral);
    initialized();
    EXPECT_THAT(granted->log, Not(Contains(kNotEditable)));
    Finish(L"b");
    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), 1u);
}

TEST_F(OpenControls, ABroadcastOutlivesAFailureAndSkipsAControlThatClosesMeanwhile) {
    const Object<StandInControl> controls[] = {Start(L"a", kGeneral), Start(L"b", kGeneral), Start(L"c", kGeneral)};
    controls[0]->onMessage = [&] {
        Finish(L"a");
        Finish(L"b");
        return E_ACCESSDENIED;
    };
    EXPECT_EQ(Broadcast(), E_ACCESSDENIED);
    EXPECT_THAT(controls[1]->log, Not(Contains("hello")));
    EXPECT_THAT(controls[2]->log, Contains("hello").Times(1));
}

TEST_F(OpenControls, ABroadcastEndsAtAnObjectThatIsNoControl) {
    const auto first = Start(L"a", kGeneral);
    EXPECT_EQ(container->RegisterControl(Bstr(L"b"), dtm.frame->ControllingUnknown()), S_OK);
    const auto last = Start(L"c", kGeneral);
    EXPECT_EQ(Broadcast(), E_UNEXPECTED);
    EXPECT_THAT(first->log, Contains("hello"));
    EXPECT_THAT(last->log, Not(Contains("hello")));
}

TEST_F(OpenControls, TheFrameIsAskedToCloseFunctionsButNeverPages) {
    Start(L"a", kGeneral);
    Start(L"b", kGeneral, AXROLE_PAGE);
    Start(L"c", kImportExport);
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(container->RequestControlClose(Bstr(L"b"), &ok), S_FALSE);
    EXPECT_EQ(container->RequestControlClose(Bstr(L"A"), &ok), E_FAIL);

    dtm.frame->closesControls = false;
    EXPECT_NE(dtm.As<IDtm>()->PrepareToRelease(&ok), S_OK);
    EXPECT_EQ(dtm.frame->CountOf("CloseActiveXControlRequest"), 1u);

    dtm.frame->closesControls = true;
    std::wstring closed;
    dtm.frame->onCall = [&](const FrameCall& call) {
        if (call.method != "CloseActiveXControlRequest") return;
        closed += call.arguments[0];
        Finish(call.arguments[0].c_str());
        Finish(L"b");
    };
    dtm.Release();
    EXPECT_EQ(closed, L"ac");
}

TEST_F(OpenControls, AFrameThatClosesThemAllAtTheFirstRequestDoesNotFailTheRelease) {
    Start(L"a", kGeneral);
    Start(L"c", kImportExport);
    dtm.frame->controlClosers[L"a"] = [&] {
        Finish(L"a");
        Finish(L"c");
    };
    dtm.Release();
    EXPECT_EQ(dtm.frame->CountOf("CloseActiveXControlRequest"), 1u);
}

TEST_F(OpenControls, TheirStartAndEndAreAudited) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    dtm.As<IqvFdtAuditTrail>()->Transaction(VARIANT_TRUE, &ok);
    Start(L"a", kImportExport);
    Finish(L"a");
    std::vector<std::wstring> entries;
    for (const FrameCall& call : dtm.frame->CallsOf("OnAuditTrailEvent")) {
        const XmlNode event = RequireNode(LoadXmlString(call.arguments[0]), L"FDT/AuditTrailEvent");
        entries.push_back(GetXmlNodeText(event, L"@fdt:descriptor") + L": " + GetXmlNodeText(event, L"*/@fdt:display"));
    }
    EXPECT_THAT(entries,
                ElementsAre(L"Function started: Import/Export Dialog", L"Function finished: Import/Export Dialog"));
}

TEST(UserMessages, MapTheStyleAndTheAnswer) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const struct {
        ULONG style;
        const wchar_t* message;
        long preset;
        const wchar_t* chosen;
        long answer;
    } cases[] = {
        {0x00, L"messageInformation buttonsOk buttonOk", IDOK, L"nobutton", 0},
        {0x211, L"messageStop buttonsOkCancel buttonOk", IDOK, L"buttonCancel", IDCANCEL},
        {0x132, L"messageExclamation buttonsAbortRetryIgnore buttonRetry", IDRETRY, L"buttonIgnore", IDIGNORE},
        {0x243, L"messageInformation buttonsYesNoCancel buttonCancel", IDCANCEL, L"buttonYes", IDYES},
        {0x24, L"messageQuestion buttonsYesNo buttonYes", IDYES, L"buttonNo", IDNO},
        {0x124, L"messageQuestion buttonsYesNo buttonNo", IDNO, L"buttonYes", IDYES},
        {0x105, L"messageInformation buttonsRetryCancel buttonCancel", IDCANCEL, L"buttonRetry", IDRETRY},
    };
    const std::wstring text = L"&<>\"'%s\r\nsecond line", title = L"'\"><&";
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.style);
        long answer = -1;
        const auto ask = [&] {
            return dtm.As<IqvFdtActiveXContainer>()->ShowUserMessage(Bstr(text), Bstr(title),
                                                                     CFdtVariant(expected.style), &answer);
        };
        dtm.frame->hasDialog = true;
        dtm.frame->answerUser = [&](const UserMessage&) { return expected.chosen; };
        EXPECT_EQ(ask(), S_OK);
        EXPECT_EQ(answer, expected.answer);
        const UserMessage shown = dtm.frame->userMessages.back();
        EXPECT_EQ(shown.type + L" " + shown.buttons + L" " + shown.defaultButton, expected.message);
        EXPECT_EQ(shown.title + shown.text, title + text);

        dtm.frame->answerUser = [](const UserMessage&) { return L"<unreadable"; };
        EXPECT_EQ(ask(), S_FALSE);
        EXPECT_EQ(answer, expected.preset);

        dtm.frame->hasDialog = false;
        answer = -1;
        EXPECT_EQ(ask(), S_FALSE);
        EXPECT_EQ(answer, expected.preset);
    }
}

}  // namespace
