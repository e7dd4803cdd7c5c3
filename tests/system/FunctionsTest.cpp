#include "interfaces/VK_6930_FF_Components.h"
#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DtmUnderTest.h"
#include "tests/system/StandIns.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using testing::StartsWith;

constexpr long kGeneral = 1, kImportExport = 2, kDevice = 5, kNoSuchFunction = 3;

// Such as "1 enabled, 2, 5 hidden".
std::string FunctionsOf(const DtmUnderTest& dtm, const wchar_t* phase = L"engineering") {
    Bstr document;
    ThrowIfFailed(dtm.As<IDtm>()->GetFunctions(Bstr(OperationPhaseDocument(phase)), document.Receive()));
    std::wstring summary;
    for (const XmlNode& function : SelectNodes(LoadXmlString(document.Text()), L"FDT/Functions/*")) {
        summary += (summary.empty() ? L"" : L", ") + GetXmlNodeText(function, L"@functionId");
        for (const std::wstring status : {L"enabled", L"hidden"}) {
            if (GetXmlValueBool(function, L"Status/@" + status)) summary += L" " + status;
        }
    }
    return ToAnsi(summary);
}

TEST(Functions, DependOnTheUserAndTheOperationPhase) {
    const struct {
        const wchar_t *user, *phase;
        const char* functions;
    } cases[] = {{L"operator", L"engineering", "1 enabled, 2 enabled"},
                 {L"maintenance", L"runtime", "1 enabled, 2 enabled, 5 hidden"},
                 {L"planningEngineer", L"notSupported", "1 enabled, 2 enabled, 5 hidden"},
                 {L"planningEngineer", L"service", "1 enabled, 2 enabled"}};
    for (const auto& [user, phase, functions] : cases) {
        DtmUnderTest dtm({.userLevel = user});
        dtm.SetUpNew();
        EXPECT_EQ(FunctionsOf(dtm, phase), functions) << user << " " << phase;
    }
}

TEST(Functions, TheDeviceFunctionTakesThePlaceOfImportAndExportWhileOnline) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.Connect();
    EXPECT_TRUE(Eventually([&] { return FunctionsOf(dtm) == "1 enabled, 2, 5 enabled"; })) << FunctionsOf(dtm);
    EXPECT_TRUE(Eventually([&] { return dtm.frame->CountOf("OnFunctionChanged") > 0; }));
    dtm.Disconnect();
    EXPECT_EQ(FunctionsOf(dtm), "1 enabled, 2 enabled, 5");
}

TEST(Functions, OnlyAnEnabledOneIsOpenedThroughTheFrame) {
    DtmUnderTest dtm;
    const auto container = dtm.As<IqvFdtActiveXContainer>();
    EXPECT_EQ(container->SetFunctionState(kGeneral, VARIANT_FALSE), S_OK) << "and has no effect without a frame";
    dtm.SetUpNew();
    EXPECT_EQ(container->SetFunctionState(kImportExport, VARIANT_FALSE), S_OK);
    EXPECT_EQ(container->SetFunctionState(kNoSuchFunction, VARIANT_FALSE), E_FAIL);

    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(container->OpenFunction(kImportExport, &ok), S_FALSE);
    EXPECT_EQ(container->OpenFunction(kNoSuchFunction, &ok), E_FAIL);
    EXPECT_EQ(container->OpenFunction(kGeneral, &ok), S_OK);
    const auto requests = dtm.frame->CallsOf("OpenActiveXControlRequest");
    ASSERT_EQ(requests.size(), 1u);
    Bstr progId;
    EXPECT_EQ(dtm.As<IDtmActiveXInformation>()->GetActiveXProgId(Bstr(requests[0].arguments[0]), progId.Receive()),
              S_OK);
    EXPECT_EQ(progId.Text(), L"qvFDT.qvAboutView4");
}

TEST(Functions, NameTheirControlsClass) {
    DtmUnderTest dtm;
    const auto information = dtm.As<IDtmActiveXInformation>();
    Bstr answer;
    EXPECT_EQ(information->GetActiveXGuid(Bstr(FunctionCallDocument(kDevice)), answer.Receive()), S_FALSE);
    dtm.SetUpNew();
    EXPECT_EQ(information->GetActiveXGuid(Bstr(FunctionCallDocument(kDevice)), answer.Receive()), S_OK);
    EXPECT_EQ(answer.Text(), GuidToBSTR(CLSID_TreePPFrame));
    EXPECT_EQ(information->GetActiveXGuid(Bstr(FunctionCallDocument(kNoSuchFunction)), answer.Receive()), S_FALSE);
    EXPECT_EQ(information->GetActiveXProgId(Bstr(L"<FDT"), answer.Receive()), S_FALSE);
    EXPECT_FALSE(Query<IDtmApplication>(information));
}

// Such as "Parameter KP (VT_UI2) = 5".
std::vector<std::string> DocumentationOf(const DtmUnderTest& dtm, long function) {
    Bstr document;
    EXPECT_EQ(dtm.As<IDtmDocumentation>()->GetDocumentation(Bstr(FunctionCallDocument(function)), document.Receive()),
              S_OK);
    std::vector<std::string> lines;
    for (const XmlNode& line : SelectNodes(LoadXmlString(document.Text()), L"FDT/DocumentVariables/DocumentVariable"))
        lines.push_back(ToAnsi(GetXmlNodeText(line, L"@fdt:name") + L" = " + GetXmlNodeText(line, L"@fdt:display")));
    return lines;
}

TEST(Documentation, ListsWhatTheFunctionsControlShows) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const auto parameters = dtm.As<IqvFdtParameterInfo>();
    parameters->SetInfo(CFdtVariant(par::Tag), CFdtVariant(PARINFO_NAME), CFdtVariant(L"&<>\"'"));
    parameters->SetInfo(CFdtVariant(par::KI), CFdtVariant(PARINFO_FLAGS), CFdtVariant(PARAM_INVALID));
    dtm.SetValue(par::Tag, L"'\"><&");
    dtm.SetValue(par::KP, USHORT{120});

    const auto control = Create<StandInControl>();
    control->shownParameters = {par::KP, 4711, par::KI, par::Tag};
    const StandInClass frame(CLSID_TreePPFrame, control->ControllingUnknown());
    EXPECT_THAT(DocumentationOf(dtm, kDevice), ElementsAre("Parameter KP (VT_UI2) = 120", "&<>\"' (VT_BSTR) = '\"><&"));
}

TEST(Documentation, OfTheDeviceFunctionListsWhatItsPagesShow) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.SetValue(par::KP, USHORT{120});
    const auto lines = DocumentationOf(dtm, kDevice);
    EXPECT_THAT(lines, Contains("Parameter KP (VT_UI2) = 120"));
    EXPECT_THAT(lines, Contains(StartsWith("Readback (")));
    EXPECT_THAT(lines, Not(Contains(StartsWith("Tag ("))));
}

TEST(Documentation, ListsThePersistentParametersWhenTheControlCannotBeAsked) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    const StandInClass notAControl(CLSID_AboutView, dtm.frame->ControllingUnknown());
    const auto lines = DocumentationOf(dtm, kGeneral);
    EXPECT_THAT(lines, Contains(StartsWith("Parameter KP (VT_UI2) = ")));
    EXPECT_THAT(lines, Not(Contains(StartsWith("SystemLabel"))));
    EXPECT_THAT(lines, Contains("Tag (VT_BSTR) = VK-6930/8830"));
}

TEST(Documentation, IsRefusedBeforeTheUserIsKnownAndToAnObserver) {
    for (const wchar_t* user : {L"operator", L"observer"}) {
        DtmUnderTest dtm({.userLevel = user});
        Bstr document;
        const auto ask = [&](long function) {
            return dtm.As<IDtmDocumentation>()->GetDocumentation(Bstr(FunctionCallDocument(function)),
                                                                 document.Receive());
        };
        dtm.InitNewDataSet();
        dtm.SetEnvironment();
        dtm.InitDeviceType();
        EXPECT_EQ(ask(kGeneral), S_FALSE);
        dtm.Configure();
        EXPECT_EQ(ask(kNoSuchFunction), S_FALSE);
        EXPECT_EQ(ask(kGeneral), dtm.options.userLevel == L"observer" ? S_FALSE : S_OK);
    }
}

}  // namespace
