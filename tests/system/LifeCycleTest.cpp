#include "interfaces/ChannelObjects.h"
#include "interfaces/Communication.h"
#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/ListStore.h"
#include "support/StreamRecords.h"
#include "support/xml/XmlQuery.h"
#include "tests/system/StandInPage.h"
#include "tests/system/StandIns.h"
#include "tests/system/Verdict.h"

using namespace testing;

namespace {

IFdtContainer* ContainerOf(const HostedDtm& dtm) {
    return dtm.frame.Get();
}

HRESULT Raise(const HostedDtm& dtm, const Variant& event, const Variant& data = {}) {
    return dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(event, data);
}

HRESULT DllCanUnload() {
    const FARPROC function = GetProcAddress(GetModuleHandleW(L"VK_6930_FF.dll"), "DllCanUnloadNow");
    return reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(function))();
}

TEST(LifeCycle, TheFrameMayReleaseTheDtmFromInsideACallback) {
    {
        DtmUnderTest dtm;
        dtm.SetUpNew();
        dtm.Connect();
        dtm.frame->onCall = [&](const FrameCall& call) {
            if (call.method != "OnPreparedToReleaseCommunication") return;
            VARIANT_BOOL ok = VARIANT_FALSE;
            dtm.As<IDtm>()->ReleaseCommunication(&ok);
            dtm.Release();
        };
        VARIANT_BOOL ok = VARIANT_FALSE;
        ASSERT_EQ(dtm.As<IDtm>()->PrepareToReleaseCommunication(&ok), S_OK);
        EXPECT_TRUE(Eventually([&] { return dtm.frame->CountOf("OnPreparedToRelease") == 1; }, 60000));
    }
    EXPECT_TRUE(Eventually([] { return DllCanUnload() == S_OK; }));
}

TEST(LifeCycle, ANewAndAStoredInstanceEachTakeTheirRoad) {
    for (const FdtVersion version : {FdtVersion::V12, FdtVersion::V121}) {
        DtmUnderTest fresh({.version = version});
        std::vector<long> road{fresh.State()};
        for (const auto step : {&HostedDtm::InitNewDataSet, &HostedDtm::SetEnvironment, &HostedDtm::InitDeviceType,
                                &HostedDtm::Configure}) {
            (fresh.*step)();
            road.push_back(fresh.State());
        }
        EXPECT_THAT(road, ElementsAre(1, 4, 6, 7, 8));
        EXPECT_TRUE(Eventually([&] { return fresh.frame->CountOf("OnFunctionChanged") == 1; }));

        DtmUnderTest stored({.version = version});
        stored.Load(fresh.Save());
        EXPECT_EQ(stored.State(), 5);
        stored.SetEnvironment();
        EXPECT_EQ(stored.State(), 7);
        stored.Configure();
        EXPECT_EQ(Verdict(stored, &IDtm::PrepareToDelete), kAccepted);
        EXPECT_EQ(stored.State(), 2);

        stored.Release();
        EXPECT_EQ(stored.frame->CountOf("OnPreparedToRelease"), 1u);
        EXPECT_THAT(stored.frame->ErrorMessages(), IsEmpty());
    }
}

// The test frame keeps quiet about the FDT schema files that it does not bring, and about those alone.
TEST(LifeCycle, OnlyASchemaFileThatTheFrameBringsAndThatDoesNotLoadReachesTheFramesMessages) {
    const TemporaryFolder empty, withRubbish;
    withRubbish.Write(L"fdt\\DTMInformationSchema.xml", "no schema <at all");
    DtmUnderTest lacking, broken;
    lacking.frame->schemaFolder = empty.Path();
    broken.frame->schemaFolder = withRubbish.Path();
    lacking.SetUpNew();
    broken.SetUpNew();

    constexpr size_t kSchemaFiles = 11;
    for (const DtmUnderTest* dtm : {&lacking, &broken})
        EXPECT_TRUE(Eventually([&] { return dtm->frame->CountOf("OnErrorMessage") == kSchemaFiles; }));
    EXPECT_THAT(lacking.frame->ErrorMessages(), IsEmpty());
    EXPECT_THAT(broken.frame->ErrorMessages(),
                ElementsAre(StartsWith(L"::InitializeSchemaCache\nProblems while loading schema "
                                       L"\"DTMInformationSchema.xml\".\nIXMLDOMSchemaCollection->add() returns ")));
}

// A channel object that hears what the DTM tells its channels.
class ListeningChannel : public StandInChannel {
public:
    std::vector<ULONG> heard;

    STDMETHODIMP Notify(VARIANT id, VARIANT) noexcept override { return heard.push_back(id.ulVal), S_OK; }

    size_t TimesHeard(ULONG id) const { return std::ranges::count(heard, id); }
};

TEST(LifeCycle, OnlyADataSetThatWasLoadedIsAnnouncedAsLoaded) {
    const auto channel = Create<ListeningChannel>();
    const StandInClass channelClass = StandInChannelClass(channel->ControllingUnknown());
    const auto addChannel = [&](const HostedDtm& dtm) {
        VARIANT_BOOL ok = VARIANT_FALSE;
        dtm.As<IqvFdtChannelManagement>()->AddChannelByName(Bstr(L"Listener"),
                                                            Bstr(GuidToBSTR(CLSID_ChannelCollection)), &ok);
        ASSERT_TRUE(ok);
    };

    DtmUnderTest stored;
    {
        DtmUnderTest original;
        original.SetUpNew();
        addChannel(original);
        stored.SetUpStored(original.Save());
    }
    EXPECT_EQ(channel->TimesHeard(AXN_DATASET_LOADED), 1u);
    stored.Connect();
    stored.Disconnect();
    EXPECT_EQ(stored.State(), dsCONFIGURED);
    EXPECT_EQ(channel->TimesHeard(AXN_DATASET_LOADED), 1u);

    channel->heard.clear();
    DtmUnderTest fresh;
    EXPECT_EQ(fresh.As<IPersistStreamInit>()->Load(CreateMemoryStream().Get()), S_FALSE);
    fresh.InitNewDataSet();
    fresh.SetEnvironment();
    addChannel(fresh);
    fresh.InitDeviceType();
    fresh.Configure();
    EXPECT_EQ(fresh.State(), dsCONFIGURED);
    EXPECT_EQ(channel->TimesHeard(AXN_SET_USER_LEVEL), 1u);
    EXPECT_EQ(channel->TimesHeard(AXN_DATASET_LOADED), 0u);
}

TEST(LifeCycle, AStepOutOfTurnIsRefusedAndChangesNothing) {
    DtmUnderTest dtm({.version = FdtVersion::V12});
    IFdtCommunication* channel = dtm.channel.Get();
    const Bstr user(UserInformationDocument(L"maintenance"));
    const struct {
        const char* name;
        std::vector<long> acceptedIn;
        std::function<std::string()> verdict;
    } steps[] = {
        {"Environment", {4}, [&] { return Verdict(dtm, &IDtm::Environment, Bstr(L"tag"), ContainerOf(dtm)); }},
        {"Config", {7}, [&] { return Verdict(dtm, &IDtm::Config, user); }},
        {"SetLanguage", {7, 8}, [&] { return Verdict(dtm, &IDtm::SetLanguage, 1033); }},
        {"PrivateDialogEnabled", {8}, [&] { return Verdict(dtm, &IDtm::PrivateDialogEnabled, VARIANT_TRUE); }},
        {"SetCommunication", {8}, [&] { return Verdict(dtm, &IDtm::SetCommunication, channel); }},
        {"ReleaseCommunication", {}, [&] { return Verdict(dtm, &IDtm::ReleaseCommunication); }},
        {"PrepareToDelete", {8}, [&] { return Verdict(dtm, &IDtm::PrepareToDelete); }},
        {"PrepareToRelease", {6, 8}, [&] { return Verdict(dtm, &IDtm::PrepareToRelease); }},
        {"Verify", {8}, [&] { return Verdict(dtm, &IDtmDiagnosis::Verify); }},
        {"Upload", {}, [&] { return Verdict(dtm, &IDtmOnlineParameter::UploadRequest, Bstr(L"1"), Bstr(L"FDT")); }},
    };

    for (const auto next :
         {&HostedDtm::InitNewDataSet, &HostedDtm::SetEnvironment, &HostedDtm::InitDeviceType, &HostedDtm::Configure}) {
        (dtm.*next)();
        const long state = dtm.State();
        for (const auto& step : steps) {
            if (std::ranges::count(step.acceptedIn, state)) continue;
            EXPECT_EQ(step.verdict(), kRefused) << step.name << " in state " << state;
            ASSERT_EQ(dtm.State(), state) << step.name;
        }
    }
    EXPECT_EQ(Verdict(dtm, &IDtm::SetCommunication, nullptr), kRefused);
}

TEST(LifeCycle, TheFunctionsAreListedOnceTheUserIsKnown) {
    DtmUnderTest dtm;
    Bstr document;
    const auto ask = [&] { return dtm.As<IDtm>()->GetFunctions(Bstr(OperationPhaseDocument()), document.Receive()); };
    const auto listed = [&] { return SelectNodes(LoadXmlString(document.Text()), L"FDT/Functions/*").size(); };

    dtm.InitNewDataSet();
    dtm.SetEnvironment();
    EXPECT_EQ(ask(), S_FALSE);
    EXPECT_EQ(document.Text(), L"");
    dtm.InitDeviceType();
    EXPECT_EQ(ask(), S_OK);
    EXPECT_EQ(listed(), 0u);
    dtm.Configure();
    EXPECT_EQ(ask(), S_OK);
    EXPECT_GT(listed(), 0u);
}

TEST(LifeCycle, OnlyAKnownFrameVersionAndAListedDeviceTypeAreAccepted) {
    DtmUnderTest dtm;
    dtm.InitNewDataSet();
    for (const std::wstring& version : {FrameVersionDocument(2), std::wstring(L"<FDT/>"), std::wstring(L"1.2.1")})
        EXPECT_EQ(Verdict(dtm, &IDtm2::Environment2, Bstr(L"tag"), ContainerOf(dtm), Bstr(version)), kRefused);
    EXPECT_EQ(dtm.State(), 4);

    dtm.SetEnvironment();
    for (const wchar_t* name : {L"Another device", L"x' or '1'='1", L"x&quot; or &quot;1&quot;=&quot;1"}) {
        const auto listing = FormatBSTR(
            LR"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmDeviceType>)"
            LR"(<fdt:VersionInformation name="%s"/></fdt:DtmDeviceType></FDT>)",
            name);
        EXPECT_EQ(Verdict(dtm, &IDtm::InitNew, Bstr(listing)), kRefused);
        EXPECT_EQ(dtm.State(), 6);
    }
    dtm.InitDeviceType();
    EXPECT_EQ(dtm.State(), 7);
}

// Wine writes the ampersand of a namespace back without its escape.
TEST(LifeCycle, ADeviceTypeThatCouldNotBeLoadedAgainIsRefused) {
    DtmUnderTest dtm;
    dtm.InitNewDataSet();
    dtm.SetEnvironment();
    Bstr information;
    ASSERT_EQ(dtm.As<IDtmInformation>()->GetInformation(information.Receive()), S_OK);
    std::wstring listing = DeviceTypeDocument(information.Text());
    listing.insert(listing.rfind(L"</fdt:DtmDeviceType>"), LR"(<odd:Note xmlns:odd="&amp;"/>)");
    EXPECT_EQ(Verdict(dtm, &IDtm::InitNew, Bstr(listing)), kRefused);
}

TEST(LifeCycle, TheUserLevelDecidesWhatMayBeEdited) {
    for (const auto& [level, editable] :
         {std::pair{L"maintenance", true}, {L"observer", false}, {L"Maintenance", false}}) {
        DtmUnderTest dtm({.userLevel = level});
        dtm.SetUpNew();
        Variant flags;
        ASSERT_EQ(dtm.As<IqvFdtParameterInfo>()->GetInfo(Variant(par::Tag), Variant(PARINFO_FLAGS), flags.Receive()),
                  S_OK);
        EXPECT_EQ((flags.ulVal & PARAM_OFFLINE_WRITE) != 0, editable) << level;
    }
}

TEST(LifeCycle, AMissingLanguageFallsBackAndTheLabelIsTakenInAnyState) {
    DtmUnderTest dtm;
    const Bstr label(
        LR"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><SystemGuiLabel fdt:systemGuiLabel="A&amp;B"/></FDT>)");
    EXPECT_EQ(Verdict(dtm, &IDtm2::SetSystemGuiLabel, label), kAccepted);
    EXPECT_EQ(dtm.Value(par::SystemLabel), "BSTR A&B");

    dtm.InitNewDataSet();
    dtm.SetEnvironment();
    EXPECT_EQ(Verdict(dtm, &IDtm::SetLanguage, 1041), kAnsweredNo);
    long language = 0;
    dtm.As<IqvFdtBaseDTM>()->GetLanguageId(&language);
    EXPECT_EQ(language, 1033);
}

TEST(LifeCycle, InitialisingTheDataSetCopiesTheListsOfItsDeviceType) {
    DtmUnderTest dtm;
    const ListStore lists(dtm.As<IqvFDTParamList>());
    lists.Create(L"Top");
    lists.Create(L"Base", L"Top", {{L"type", L"base"}, {L"name", L"Basics"}});
    lists.Create(L"Foreign", L"Top", {{L"devicetype", L"Another device"}});
    lists.Add(L"Base", {par::KP});
    dtm.SetUpNew();

    EXPECT_EQ(Describe(MakeVariantArray(lists.Children(L"Top_COPY"))), "[BSTR Base_COPY]");
    EXPECT_EQ(Describe(MakeVariantArray(lists.Members(L"Base_COPY"))), "[UI4 1019]");
    EXPECT_EQ(Describe(lists.Attribute(L"Base_COPY", L"name")), "BSTR Basics");
    EXPECT_EQ(lists.Members(L"UploadList_COPY").size(), 92u);
}

TEST(LifeCycle, TracesWaitForTheInitialisedStateAndArriveLiterally) {
    DtmUnderTest dtm;
    dtm.InitNewDataSet();
    dtm.SetEnvironment();
    Raise(dtm, DTMEVT_TRACE_TEXT, L"100%s done");
    PauseWithMessagePump(200);
    EXPECT_EQ(dtm.frame->CountOf("OnErrorMessage"), 0u);

    dtm.InitDeviceType();
    Raise(dtm, DTMEVT_TRACE, std::wstring(5000, L'x'));
    EXPECT_TRUE(Eventually([&] { return dtm.frame->ErrorMessages().size() == 2; }));
    EXPECT_THAT(dtm.frame->ErrorMessages(), ElementsAre(L"100%s done", std::wstring(4095, L'x')));
}

TEST(LifeCycle, EventsAreCheckedBeforeTheyReachTheFrame) {
    DtmUnderTest dtm;
    const Variant progress = SProgressEvent(L"Reading", 40, true).Pack();
    EXPECT_EQ(Raise(dtm, DTMEVT_PROGRESS, progress), E_FAIL) << "there is no frame yet";
    dtm.SetUpNew();

    const struct {
        Variant event, data;
        HRESULT result;
    } cases[] = {
        {7, {}, S_FALSE},
        {L"seven", {}, DISP_E_TYPEMISMATCH},
        {DTMEVT_TRACE_TEXT, 5, E_UNEXPECTED},
        {DTMEVT_PROGRESS, 5, E_FAIL},
        {DTMEVT_PROGRESS_ARRAY, MakeVariantArray({short{5}, L"text"}), DISP_E_BADINDEX},
        {DTMEVT_PROGRESS_ARRAY, MakeVariantArray({5L, L"text", true}), E_UNEXPECTED},
        {DTMEVT_UPDATE_LIST_CHANGED, L"no such control", E_FAIL},
        {DTMEVT_UPLOAD_LIST, L"offline", E_FAIL},
        {DTMEVT_PROGRESS, progress, S_OK},
        {DTMEVT_PROGRESS_ARRAY, MakeVariantArray({short{100}, L"Done", false}), S_OK},
        {L"17", L"window", S_OK},
    };
    for (const auto& [event, data, result] : cases) EXPECT_EQ(Raise(dtm, event, data), result) << Describe(event);

    const auto arguments = [](auto... texts) { return Field(&FrameCall::arguments, ElementsAre(texts...)); };
    ASSERT_TRUE(
        Eventually([&] { return dtm.frame->CountOf("OnProgress") + dtm.frame->CountOf("OnApplicationClosed") == 3; }));
    EXPECT_THAT(dtm.frame->CallsOf("OnProgress"),
                ElementsAre(arguments(L"Reading", L"40", L"TRUE"), arguments(L"Done", L"100", L"FALSE")));
    EXPECT_THAT(dtm.frame->CallsOf("OnApplicationClosed"), ElementsAre(arguments(L"window")));
}

TEST(LifeCycle, ReleasingClosesOpenControlsOnlyWithTheUsersConsent) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const auto control = Create<StandInPage>(dtm, L"window");
    control->Open(AXROLE_FUNCTION);
    Scheduler later;
    dtm.frame->onCall = [&](const FrameCall& call) {
        if (call.method == "CloseActiveXControlRequest") later.After(300, [&] { control->Close(); });
    };

    EXPECT_EQ(Verdict(dtm, &IDtm::PrepareToDelete), kRefused);
    dtm.frame->answerUser = [](const UserMessage&) { return L"buttonNo"; };
    EXPECT_EQ(Verdict(dtm, &IDtm::PrepareToRelease), kRefused);
    EXPECT_EQ(dtm.frame->CountOf("CloseActiveXControlRequest"), 0u);
    EXPECT_EQ(dtm.frame->userMessages.at(0).title, L"Release DTM");

    dtm.frame->answerUser = [](const UserMessage&) { return L"buttonYes"; };
    EXPECT_NO_THROW(dtm.Release());
    EXPECT_EQ(dtm.frame->CountOf("OnApplicationClosed"), 1u);
}

TEST(LifeCycle, ACompareWithAnotherInstanceSeesEveryStoredValue) {
    DtmUnderTest dtm, other;
    dtm.SetUpNew();
    other.SetUpNew();
    dtm.frame->dtms[L"other"] = other.As<IDtm>();

    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::Compare), kAnsweredNo);
    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::InitCompare, Bstr(L"nobody")), kAnsweredNo);
    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::InitCompare, Bstr(L"other")), kAccepted);
    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::InitCompare, Bstr(L"other")), kAnsweredNo);

    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::Compare), kAccepted);
    other.SetValue(par::KP, 77);
    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::Compare), kAnsweredNo);

    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::ReleaseCompare), kAccepted);
    EXPECT_EQ(Verdict(dtm, &IDtmDiagnosis::ReleaseCompare), kAnsweredNo);
    EXPECT_EQ(dtm.frame->CountOf("ReleaseDtmForSystemTag"), 1u);
}

// Every thread of the DTM holds a lock on its module, so a module that may unload has none left.
TEST(LifeCycle, NothingIsLeftAfterTheLastRelease) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.Connect();
    EXPECT_TRUE(dtm.Upload());
    dtm.Disconnect();
    EXPECT_EQ(Verdict(dtm, &IDtm::PrepareToDelete), kAccepted);
    EXPECT_EQ(DllCanUnload(), S_FALSE);

    dtm.Release();
    EXPECT_EQ(DllCanUnload(), S_OK);
    CoFreeUnusedLibrariesEx(0, 0);
    EXPECT_EQ(GetModuleHandleW(L"VK_6930_FF.dll"), nullptr);
}

// Whatever the state lets through of this makes the DTM consult its protocol, which knows the DTM in turn.
void AskForEveryDocument(const HostedDtm& dtm) {
    Bstr document;
    VARIANT_BOOL ok = VARIANT_FALSE;
    dtm.As<IDtmParameter>()->GetParameters(Bstr(L"FDT"), document.Receive());
    dtm.As<IDtmSingleInstanceDataAccess>()->GetItemList(document.Receive());
    dtm.As<IqvFdtCommClientParameterProtocol>()->GetBusInformation(document.Receive(), &ok);
    dtm.As<IDtmSingleDeviceDataAccess>()->ItemListRequest(Bstr(L"list"));
}

TEST(LifeCycle, NoRoadLeavesTheDtmHoldingItself) {
    using Step = std::function<void(HostedDtm&)>;
    std::vector<BYTE> image;
    const Step save = [&](HostedDtm& dtm) { image = dtm.Save(); };
    const Step load = [&](HostedDtm& dtm) { dtm.Load(image); };
    const Step prepare = [](HostedDtm& dtm) { EXPECT_EQ(Verdict(dtm, &IDtm::PrepareToRelease), kAccepted); };
    const std::vector<Step> roads[] = {
        {&HostedDtm::SetUpNew, save, prepare},
        {&HostedDtm::InitNewDataSet},
        {load},
        {&HostedDtm::InitNewDataSet, &HostedDtm::SetEnvironment, prepare},
        {load, &HostedDtm::SetEnvironment, &HostedDtm::Configure, prepare, load},
    };
    for (const auto& road : roads) {
        {
            HostedDtm dtm;
            for (const Step& step : road) {
                step(dtm);
                AskForEveryDocument(dtm);
            }
        }
        ASSERT_EQ(DllCanUnload(), S_OK) << "road " << &road - roads;
    }
}

TEST(LifeCycle, AReleasedInstanceCanBeSetUpAgain) {
    DtmUnderTest dtm;
    const auto parameters = [&] {
        Bstr document;
        EXPECT_EQ(dtm.As<IDtmParameter>()->GetParameters(Bstr(L"FDT"), document.Receive()), S_OK);
        return document.Text();
    };
    const auto items = [&] {
        Bstr document;
        EXPECT_EQ(dtm.As<IDtmSingleInstanceDataAccess>()->GetItemList(document.Receive()), S_OK);
        return document.Text();
    };
    dtm.SetUpNew();
    const auto image = dtm.Save();
    const std::wstring before = parameters() + items();
    ASSERT_EQ(Verdict(dtm, &IDtm::PrepareToRelease), kAccepted);

    dtm.SetUpStored(image);
    EXPECT_TRUE(parameters() + items() == before);
    dtm.Connect();
    EXPECT_TRUE(dtm.Upload());
}

TEST(LifeCycle, AProgressReportThatTheFrameRefusesDoesNotHoldUpTheNext) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.frame->onCall = [](const FrameCall&) { Throw(E_FAIL); };
    // A running report is dropped for as long as the one before it counts as on its way.
    EXPECT_TRUE(Eventually([&] {
        dtm.As<IqvFdtBaseDTM>()->ShowProgress(Bstr(L""), 50, VARIANT_TRUE);
        return dtm.frame->CountOf("OnProgress") >= 2;
    }));
}

TEST(LifeCycle, AProgressReportFromInsideTheFramesCallbackDoesNotWaitForEver) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const auto report = [&] { dtm.As<IqvFdtBaseDTM>()->ShowProgress(Bstr(L""), 0, VARIANT_FALSE); };
    dtm.frame->onCall = [&](const FrameCall& call) {
        if (call.method == "OnProgress" && dtm.frame->CountOf("OnProgress") == 1) report();
    };
    report();
    EXPECT_TRUE(Eventually([&] { return dtm.frame->CountOf("OnProgress") == 2; }, 30000));
}

TEST(LifeCycle, ADeviceThatAnswersDuringTheReleaseDoesNotKeepTheDtmAlive) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.channel->lateMs = 1000;
    dtm.channel->FailNext("initiate", BusFault::Late);
    dtm.SetCommunication();
    ASSERT_TRUE(Eventually([&] { return !dtm.channel->Traffic("initiate").empty(); }));
    ASSERT_EQ(dtm.State(), dsGOINGONLINE);

    dtm.Disconnect();
    EXPECT_THAT(dtm.TakeTraffic(), ElementsAre("connect", "initiate", "fmsAbort", "disconnect"));
    dtm.Release();
    EXPECT_EQ(DllCanUnload(), S_OK);
}

TEST(LifeCycle, AChannelTakenAwayUnannouncedDoesNotKeepTheDtmAlive) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    EXPECT_EQ(Verdict(dtm, &IDtm::SetCommunication, static_cast<IFdtCommunication*>(dtm.channel.Get())), kAccepted);
    ASSERT_TRUE(Eventually([&] { return dtm.Online(); }));
    dtm.channel->AbortLink();
    ASSERT_TRUE(dtm.Reaches(dsCOMMUNICATIONSET));

    EXPECT_EQ(Verdict(dtm, &IDtm::ReleaseCommunication), kAccepted);
    dtm.Release();
    EXPECT_EQ(DllCanUnload(), S_OK);
}

}  // namespace
