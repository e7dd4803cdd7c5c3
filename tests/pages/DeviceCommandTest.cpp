#include "pages/common/DeviceCommand.h"

#include "interfaces/VK_6930_FF.h"
#include "parameters/PositionerValues.h"
#include "platform/Registry.h"
#include "platform/window/Window.h"
#include "tests/common/DtmUnderTest.h"
#include "tests/common/PageUnderTest.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

// The pages' own limits are far too long to sit out.
TEST(DeviceCommand, AWaitThatRunsOutEndsTheProcedureWithAnError) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.Connect();

    DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), [](DeviceCommand& device) {
        device.SetFailureOutcome(L"It was given up.");
        device.WaitWhile(
            par::CalibrationStatus, [](BYTE) { return true; }, std::chrono::seconds(1));
        device.Inform(L"Done");
    });

    ASSERT_EQ(dtm.frame->userMessages.size(), 1u);
    EXPECT_EQ(dtm.frame->userMessages[0].text, L"The device did not finish in time. It was given up.");
    EXPECT_LE(dtm.channel->Traffic("read 557.1").size(), 6u);
}

// Each as a page's command does it.
template <ParameterId id>
void Read(DeviceCommand& device) {
    device.Require({id});
}
template <ParameterId id>
void Refresh(DeviceCommand& device) {
    device.Refresh({id});
}
template <ParameterId id, auto value>
void Write(DeviceCommand& device) {
    device.Write(id, value);
}

constexpr wchar_t kStopped[] = L"The command was stopped.";
constexpr wchar_t kOutOfDate[] = L"The values shown may be out of date.";

// The parameter table gives these values names of other values, or names that their pages contradict.
struct Misnamed {
    const char* request;
    DeviceCommand::Procedure command;
    const wchar_t* named;
    const wchar_t* outcome;
    const CLSID* page = nullptr;  // that shows the value, under the label that the message quotes
    int field = 0;
};

const Misnamed kMisnamed[] = {
    {"read 417.1", Read<par::TransducerTargetMode>,
     L"The target mode of the transducer block (FF address 417.1) could not be read from the device.", kStopped},
    {"write 417.1", Write<par::FirstModeCommand, BlockMode::OutOfService>,
     L"The target mode of the transducer block (FF address 417.1) could not be written to the device.", kStopped},
    {"write 492.1", Write<par::SecondModeCommand, BlockMode::OutOfService>,
     L"The second target mode of a mode change (FF address 492.1) could not be written to the device.", kStopped},
    {"write 529", Write<par::DeviceCommand, PositionerCommand::Restart>,
     L"The command object of the positioner (FF address 529.0) could not be written to the device.", kStopped},
    {"read 530", Read<par::StatusFunctionByte>,
     L"The function byte of the device status (FF address 530.0) could not be read from the device.", kStopped},
    {"read 733.1", Read<par::OpenTargetMode>,
     L"The value \"Target Mode\" (FF address 733.1) could not be read from the device.", kStopped,
     &CLSID_On_DiscrControl, 3011},
    {"write 565", Write<par::WriteLockCommand, WriteLock::Locked>,
     L"The value \"Write Locking\" (FF address 565.0) could not be written to the device.", kStopped,
     &CLSID_On_DeviceInfo, 3013},
    {"read 512", Refresh<par::LoLoAlarm>,
     L"The value \"Lo Alarm\" (FF address 512.0) could not be read from the device.", kOutOfDate, &CLSID_On_Setup,
     3034},
    {"read 511", Refresh<par::HiHiAlarm>,
     L"The value \"Hi Alarm\" (FF address 511.0) could not be read from the device.", kOutOfDate, &CLSID_On_Setup,
     3012},
    {"read 554.1", Refresh<par::LoAlarm>,
     L"The value \"Lo Lo Alarm\" (FF address 554.1) could not be read from the device.", kOutOfDate, &CLSID_On_Setup,
     3032},
    {"read 554.2", Refresh<par::HiAlarm>,
     L"The value \"Hi Hi Alarm\" (FF address 554.2) could not be read from the device.", kOutOfDate, &CLSID_On_Setup,
     3033},
    {"read 513", Refresh<par::NominalValveStroke>,
     L"The value \"Total Valve Travel Limit\" (FF address 513.0) could not be read from the device.", kOutOfDate,
     &CLSID_On_Setup, 3021},
};

TEST(DeviceCommand, AFailureNamesAMisnamedValueAsItsPageShowsItOrByWhatItIs) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    // Offline, so that no page's reads meet the faults below.
    for (const Misnamed& value : kMisnamed) {
        if (!value.page) continue;
        const PageUnderTest page(dtm, *value.page);
        const std::wstring label = WindowText(GetWindow(page.Item(value.field), GW_HWNDPREV));
        EXPECT_TRUE(std::wstring_view(value.named).starts_with(L"The value \"" + label + L"\" ")) << value.request;
    }

    dtm.Connect();
    for (const Misnamed& value : kMisnamed) {
        dtm.TakeTraffic();
        dtm.channel->FailNext(value.request, BusFault::ServiceError);
        DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), value.command);
        EXPECT_THAT(dtm.TakeTraffic(), ElementsAre(StartsWith(value.request)));
        EXPECT_THAT(dtm.TakeMessages(), ElementsAre(std::wstring(value.named) + L' ' + value.outcome));
    }
}

// The built-in text is English, and the translation's need not be.
TEST(DeviceCommand, AValueIsDescribedInTheLanguageOfTheTranslation) {
    const TemporaryFolder folder;
    folder.Write(L"VK_6930_FF_Translation.xml", R"(<localization>
        <general><languages>
            <language lcid="1033" code="en-us"/><language lcid="1031" code="de-de"/>
        </languages></general>
        <DTM><ParameterList><Parameter parId="1005"><MessageName>
            <locale code="en-us">the target mode of the transducer block</locale>
            <locale code="de">die Soll-Betriebsart des Messumformers</locale>
        </MessageName></Parameter></ParameterList></DTM></localization>)");
    ComPtr<IUnknown> created;
    {
        const PrivateRegistry registry(HKEY_LOCAL_MACHINE);
        WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Maltrey Vornak Limited\\VK-6930 FF\\Files",
                          L"TranslationPath", folder.Path());
        created = CreateByClassId<IUnknown>(CLSID__VK_FF);
    }
    DtmUnderTest dtm(created, {});
    dtm.SetUpNew();
    VARIANT_BOOL available = VARIANT_FALSE;
    ASSERT_EQ(dtm.As<IDtm>()->SetLanguage(1031, &available), S_OK);
    ASSERT_TRUE(available);
    dtm.Connect();

    dtm.channel->FailNext("read 417.1", BusFault::ServiceError);
    DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), Read<par::TransducerTargetMode>);
    dtm.channel->FailNext("write 492.1", BusFault::ServiceError);
    DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), Write<par::SecondModeCommand, BlockMode::OutOfService>);

    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(L"Die Soll-Betriebsart des Messumformers (FF address 417.1) could not be read from the "
                            L"device. The command was stopped.",
                            L"The second target mode of a mode change (FF address 492.1) could not be written to the "
                            L"device. The command was stopped."));
}

}  // namespace
