#include "pages/common/DeviceCommand.h"

#include <map>

#include "interfaces/VK_6930_FF.h"
#include "pages/common/ValueNames.h"
#include "parameters/PositionerValues.h"
#include "platform/Registry.h"
#include "platform/window/Window.h"
#include "tests/common/DtmUnderTest.h"
#include "tests/common/PageUnderTest.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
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

// Each sentence form, as the frame shows it.
struct Failed {
    const char* request;
    DeviceCommand::Procedure command;
    const wchar_t* named = nullptr;
    const wchar_t* outcome = nullptr;
};

const Failed kFailed[] = {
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
    {"write 556.1", Write<par::CalibrationCommand, Calibration::Auto1>,
     L"The calibration command (FF address 556.1) could not be written to the device.", kStopped},
    {"write 555.1", Write<par::ControlModeCommand, ControlMode::Discrete>,
     L"The value \"Control Mode\" (FF address 555.1) could not be written to the device.", kStopped},
    {"read 733.1", Read<par::OpenTargetMode>,
     L"The value \"Target Mode\" (FF address 733.1) could not be read from the device.", kStopped},
    {"write 565", Write<par::WriteLockCommand, WriteLock::Locked>,
     L"The value \"Write Locking\" (FF address 565.0) could not be written to the device.", kStopped},
    {"read 512", Refresh<par::LoLoAlarm>,
     L"The value \"Lo Alarm\" (FF address 512.0) could not be read from the device.", kOutOfDate},
    {"read 511", Refresh<par::HiHiAlarm>,
     L"The value \"Hi Alarm\" (FF address 511.0) could not be read from the device.", kOutOfDate},
    {"read 554.1", Refresh<par::LoAlarm>,
     L"The value \"Lo Lo Alarm\" (FF address 554.1) could not be read from the device.", kOutOfDate},
    {"read 554.2", Refresh<par::HiAlarm>,
     L"The value \"Hi Hi Alarm\" (FF address 554.2) could not be read from the device.", kOutOfDate},
    {"read 513", Refresh<par::NominalValveStroke>,
     L"The value \"Total Valve Travel Limit\" (FF address 513.0) could not be read from the device.", kOutOfDate},
};

TEST(DeviceCommand, AFailureNamesTheValueByItsLabelOrByWhatItIs) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    dtm.Connect();
    // Refused, a value that was read before is still shown, and may be out of date.
    for (const ParameterId id : {par::LoLoAlarm, par::HiHiAlarm, par::LoAlarm, par::HiAlarm, par::NominalValveStroke})
        ASSERT_TRUE(dtm.ReadFromDevice(id)) << id;
    for (const Failed& failed : kFailed) {
        dtm.TakeTraffic();
        dtm.channel->FailNext(failed.request, BusFault::ServiceError);
        DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), failed.command);
        EXPECT_THAT(dtm.TakeTraffic(), ElementsAre(StartsWith(failed.request)));
        EXPECT_THAT(dtm.TakeMessages(), ElementsAre(std::wstring(failed.named) + L' ' + failed.outcome));
    }
}

// What each page command reads or writes, in the order of its procedure. A command that comes to use another value
// adds it here, and its name to the table of names.
std::vector<ParameterId> Values(std::initializer_list<ParameterId> ids) {
    return ids;
}
std::vector<ParameterId> Values(ParameterId first, ParameterId last) {
    std::vector<ParameterId> ids;
    for (ParameterId id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}
std::vector<ParameterId> operator+(std::vector<ParameterId> ids, const std::vector<ParameterId>& more) {
    ids.insert(ids.end(), more.begin(), more.end());
    return ids;
}

const std::vector<ParameterId> kModeChange = {par::FirstModeCommand, par::SecondModeCommand};

const struct {
    const char* command;
    std::vector<ParameterId> values;
} kCommands[] = {
    {"Toggle mode", Values({par::TransducerTargetMode}) + kModeChange + Values({par::TransducerActualMode})},
    {"Toggle mode of the control mode page",
     Values({par::TransducerTargetMode, par::ControlMode}) + kModeChange +
         Values({par::TransducerActualMode, par::OpenActualMode, par::OpenTargetMode, par::AOActualMode})},
    {"Toggle Control mode",
     {par::ControlMode, par::ControlModeCommand, par::ControlMode, par::OpenTargetMode, par::AOActualMode}},
    {"Toggle Write Lock",
     {par::TransducerActualMode, par::WriteLock, par::WriteLockCommand, par::WriteLock, par::TransducerActualMode}},
    {"Open Output Value Control of the position control page",
     {par::ControlMode, par::AOActualMode, par::TransducerTargetMode, par::AOOutValue, par::AOOutQuality,
      par::AOOutStatus, par::AOTargetMode}},
    {"Open Output Value Control of the discrete control page",
     {par::ControlMode, par::OpenActualMode, par::TransducerTargetMode, par::OpenOutValue, par::OpenOutQuality,
      par::CloseOutValue, par::CloseOutQuality, par::StopOutValue, par::StopOutQuality, par::OpenTargetMode}},
    {"Write to Device",
     {par::OpenTargetMode, par::OpenTargetMode, par::CloseTargetMode, par::StopTargetMode, par::CloseActualMode,
      par::StopActualMode}},
    {"Refresh Output Value",
     {par::OpenSetpoint, par::OpenOutValue, par::OpenOutQuality, par::OpenOutStatus, par::CloseSetpoint,
      par::CloseOutValue, par::CloseOutQuality, par::CloseOutStatus, par::StopSetpoint, par::StopOutValue,
      par::StopOutQuality, par::StopOutStatus}},
    {"Auto Calibration", kModeChange + Values({par::CalibrationCommand, par::CalibrationStatus}) + kModeChange +
                             Values({par::TransducerActualMode}) + Values(par::CalibrationStatus, par::KDFine) +
                             Values(par::ActuatorDirection, par::PstResult3)},
    {"Perform PST",
     kModeChange + Values({par::TransducerActualMode, par::DeviceCommand, par::StatusFunctionByte}) +
         Values({par::PstTime1, par::PstResult1, par::PstTime2, par::PstResult2, par::PstTime3, par::PstResult3}) +
         kModeChange + Values({par::TransducerActualMode})},
    {"Device Reset and Factory Reset", {par::TransducerTargetMode, par::DeviceCommand}},
    {"Read from Device", Values(par::UserSet0, par::UserSet100)},
};

// Where a page shows a value: the control of its field, whose label stands just before it. Any other value is shown
// nowhere. A value written under an id of its own is shown in the field of the same address.
const struct {
    const CLSID* page;
    std::vector<std::pair<ParameterId, int>> fields;
} kFields[] = {
    {&CLSID_On_DeviceInfo, {{par::TransducerActualMode, 3016}, {par::WriteLock, 3013}, {par::WriteLockCommand, 3013}}},
    {&CLSID_On_ControlMode, {{par::ControlMode, 3017}, {par::ControlModeCommand, 3017}}},
    {&CLSID_On_PosControl,
     {{par::AOTargetMode, 3036},
      {par::AOActualMode, 3049},
      {par::AOOutValue, 3054},
      {par::AOOutQuality, 3042},
      {par::AOOutStatus, 3043}}},
    {&CLSID_On_DiscrControl,
     {{par::OpenTargetMode, 3011},
      {par::OpenActualMode, 3012},
      {par::OpenOutValue, 3002},
      {par::OpenOutQuality, 3040},
      {par::OpenOutStatus, 3034},
      {par::CloseOutValue, 3006},
      {par::CloseOutQuality, 3039},
      {par::CloseOutStatus, 3038},
      {par::StopOutValue, 3057},
      {par::StopOutQuality, 3043},
      {par::StopOutStatus, 3042}}},
    {&CLSID_On_Parameters,
     {{par::Deadzone, 3039},
      {par::KF, 3010},
      {par::KP, 3040},
      {par::KI, 3053},
      {par::KD, 3056},
      {par::KPFine, 3007},
      {par::KIFine, 3008},
      {par::KDFine, 3009}}},
    {&CLSID_On_Setup,
     {{par::ActuatorDirection, 3035},
      {par::PVZero, 3019},
      {par::PVEnd, 3015},
      {par::TightShutOpen, 3016},
      {par::TightShutClose, 3017},
      {par::LoAlarm, 3032},
      {par::HiAlarm, 3033},
      {par::LoLoAlarm, 3034},
      {par::HiHiAlarm, 3012},
      {par::DeviationDeadband, 3013},
      {par::DeviationTime, 3014},
      {par::NominalValveStroke, 3021},
      {par::TotalValveTravel, 3018}}},
    {&CLSID_On_PstParameters,
     {{par::PstMode, 3031},
      {par::PstStartPosition, 3018},
      {par::PstTargetPosition1, 3019},
      {par::PstTargetPosition2, 3015},
      {par::PstTolerance, 3016},
      {par::PstInterval, 3017},
      {par::PstLimitTime, 3032},
      {par::PstLatency, 3033},
      {par::PstTime1, 3035},
      {par::PstResult1, 3048},
      {par::PstTime2, 3022},
      {par::PstResult2, 3050},
      {par::PstTime3, 3034},
      {par::PstResult3, 3038}}},
    {&CLSID_On_UserSetChar,
     {{par::UserSet0, 3019},
      {par::UserSet10, 3033},
      {par::UserSet20, 3021},
      {par::UserSet30, 3024},
      {par::UserSet40, 3025},
      {par::UserSet50, 3026},
      {par::UserSet60, 3027},
      {par::UserSet70, 3028},
      {par::UserSet80, 3029},
      {par::UserSet90, 3030},
      {par::UserSet100, 3032}}},
};

// A programmer's name: words run together ("PosControlMode", "TBActual", "PST1"), or joined by an underscore. The
// underscore that ends the labels "KP_", "KI_" and "KD_" joins nothing.
bool IsRunTogether(std::wstring_view word) {
    for (size_t i = 1; i < word.size(); ++i) {
        const wchar_t before = word[i - 1], at = word[i], after = i + 1 < word.size() ? word[i + 1] : L' ';
        if ((iswlower(before) && iswupper(at)) || (iswalpha(before) && iswdigit(at)) ||
            (iswupper(before) && iswupper(at) && iswlower(after)) || (at == L'_' && after != L' '))
            return true;
    }
    return false;
}

std::vector<std::wstring> RunTogetherWords(const std::wstring& text) {
    std::vector<std::wstring> words;
    std::wstring word;
    for (const wchar_t c : text + L' ') {
        if (iswalnum(c) || c == L'_') {
            word += c;
        } else {
            if (IsRunTogether(word)) words.push_back(word);
            word.clear();
        }
    }
    return words;
}

TEST(DeviceCommand, EveryValueThatACommandReadsOrWritesIsNamedByItsLabelOrByWhatItIs) {
    DtmUnderTest dtm;
    dtm.SetUpNew();
    std::map<ParameterId, std::wstring> labels;
    for (const auto& [page, fields] : kFields) {
        const PageUnderTest shown(dtm, *page);
        for (const auto& [id, field] : fields) labels[id] = WindowText(GetWindow(shown.Item(field), GW_HWNDPREV));
    }

    const DtmAccess access(dtm.As<IUnknown>().Get());
    for (const auto& [command, values] : kCommands) {
        for (const ParameterId id : values) {
            SCOPED_TRACE(testing::Message() << command << ", " << id);
            const std::wstring subject = ValueSubject(access, id);
            EXPECT_THAT(RunTogetherWords(subject), IsEmpty()) << subject;
            if (const auto label = labels.find(id); label != labels.end()) {
                EXPECT_EQ(subject, L"The value \"" + label->second + L"\"");
            } else {
                EXPECT_THAT(subject, Not(StartsWith(L"The value")));
                EXPECT_TRUE(!subject.empty() && iswupper(subject[0])) << subject;
            }
        }
    }
}

// The built-in text is English, and the translation's need not be. A blank one is none.
TEST(DeviceCommand, AValueIsDescribedInTheLanguageOfTheTranslationOrElseInEnglish) {
    const TemporaryFolder folder;
    folder.Write(L"VK_6930_FF_Translation.xml", R"(<localization>
        <general><languages>
            <language lcid="1033" code="en-us"/><language lcid="1031" code="de-de"/>
        </languages></general>
        <DTM><ParameterList>
            <Parameter parId="1005"><MessageName>
                <locale code="en-us">the target mode of the transducer block</locale>
                <locale code="de">die Soll-Betriebsart des Messumformers</locale>
            </MessageName></Parameter>
            <Parameter parId="1014"><MessageName>
                <locale code="en-us">the command object of the positioner</locale>
                <locale code="de"></locale>
            </MessageName></Parameter>
            <Parameter parId="1015"><MessageName>
                <locale code="en-us">the calibration command</locale>
                <locale code="de" xml:space="preserve"> &#9;&#10; </locale>
            </MessageName></Parameter>
        </ParameterList></DTM></localization>)");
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

    const Failed failures[] = {
        {"read 417.1", Read<par::TransducerTargetMode>},
        {"write 492.1", Write<par::SecondModeCommand, BlockMode::OutOfService>},
        {"write 529", Write<par::DeviceCommand, PositionerCommand::Restart>},
        {"write 556.1", Write<par::CalibrationCommand, Calibration::Auto1>},
    };
    for (const Failed& failed : failures) {
        dtm.channel->FailNext(failed.request, BusFault::ServiceError);
        DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), failed.command);
    }
    // Within a sentence, the description stands as the translation has it.
    dtm.channel->FailNext("read 417.1", BusFault::Silence);
    DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), Read<par::TransducerTargetMode>);
    dtm.channel->FailNext("read 417.2", BusFault::Silence);
    DeviceCommand::Run(DtmAccess(dtm.As<IUnknown>().Get()), [](DeviceCommand& device) {
        device.RefreshAtTheEnd({par::TransducerActualMode, par::TransducerTargetMode, par::CalibrationCommand});
        device.Write(par::FirstModeCommand, BlockMode::OutOfService);
    });

    EXPECT_THAT(dtm.TakeMessages(),
                ElementsAre(L"Die Soll-Betriebsart des Messumformers (FF address 417.1) could not be read from the "
                            L"device. The command was stopped.",
                            L"The second target mode of a mode change (FF address 492.1) could not be written to the "
                            L"device. The command was stopped.",
                            L"The command object of the positioner (FF address 529.0) could not be written to the "
                            L"device. The command was stopped.",
                            L"The calibration command (FF address 556.1) could not be written to the device. The "
                            L"command was stopped.",
                            L"The device did not answer when die Soll-Betriebsart des Messumformers (FF address "
                            L"417.1) was read, and may have stopped answering, so it is shown as not read. The "
                            L"command was stopped.",
                            L"The device did not answer when \"Actual Mode\" (FF address 417.2) was read, and may "
                            L"have stopped answering, so \"Actual Mode\", die Soll-Betriebsart des Messumformers and "
                            L"the calibration command are shown as not read."));
}

}  // namespace
