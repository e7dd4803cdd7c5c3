#include "tests/faults/Intakes.h"

#include "parameters/ParameterIds.h"
#include "support/StreamRecords.h"
#include "support/xml/XmlDocument.h"
#include "tests/system/Verdict.h"

namespace {

constexpr long kDeviceFunction = 5;

// What a DTM with values from a device has to give.
struct Samples {
    Samples() {
        Subject dtm;
        dtm.AdvanceTo(dsONLINE);
        EXPECT_TRUE(dtm.Upload());
        dtm.PullCable();
        dtm.SetValue(par::Tag, L"FV-101 & bypass");

        Bstr text;
        ThrowIfFailed(dtm.As<IDtmInformation>()->GetInformation(text.Receive()));
        deviceType = DeviceTypeDocument(text.Text());
        ThrowIfFailed(dtm.As<IDtmParameter>()->GetParameters(nullptr, text.Receive()));
        parameters = text.Text();

        const auto stream = CreateMemoryStream();
        EXPECT_EQ(Verdict(dtm, &IDtmImportExport::Export, stream.Get()), kAccepted);
        exported = ContentOf(stream.Get());

        image = dtm.Save();
        if (!Eventually([&] { return dtm.frame->CountOf("OnParameterChanged") > 0; })) Throw(E_FAIL);
        changes = dtm.frame->CallsOf("OnParameterChanged").back().arguments[0];
    }

    std::wstring deviceType, parameters, changes;
    std::vector<BYTE> image, exported;
};

const Samples& Sample() {
    static const Samples samples;
    return samples;
}

std::wstring TextInRecord(std::span<const BYTE> stream) {
    return ReadStringRecord(CreateMemoryStream(stream).Get()).value();
}

std::vector<BYTE> AsRecord(const std::wstring& text) {
    const auto stream = CreateMemoryStream();
    WriteStringRecord(stream.Get(), text);
    return ContentOf(stream.Get());
}

// For a request that is answered with a document.
template <class Interface, class... Parameters, class... Arguments>
bool Answers(Subject& dtm, HRESULT (STDMETHODCALLTYPE Interface::*request)(Parameters...),
             const Arguments&... arguments) {
    Bstr answer;
    if ((dtm.As<Interface>().Get()->*request)(arguments..., answer.Receive()) != S_OK) return false;
    EXPECT_TRUE(LoadXmlString(answer.Text())) << "the answer does not parse: " << ToAnsi(answer.Text());
    return true;
}

// Stored data

bool Load(Subject& dtm, std::span<const BYTE> image) {
    return SUCCEEDED(Attempt([&] { dtm.Load(image); }));
}

bool Image(Subject& dtm, Spoiler& spoiler) {
    return Load(dtm, spoiler.Spoil(Sample().image));
}

bool DeviceTypeInAnImage(Subject& dtm, Spoiler& spoiler) {
    const std::wstring deviceType = TextInRecord(Sample().image);
    const std::wstring spoilt = spoiler.Spoil(deviceType);
    if (spoilt.empty()) return false;  // that is left for Environment to refuse
    std::vector<BYTE> image = AsRecord(spoilt);
    image.insert(image.end(), Sample().image.begin() + AsRecord(deviceType).size(), Sample().image.end());
    return Load(dtm, image);
}

bool Import(Subject& dtm, std::span<const BYTE> stream) {
    return Verdict(dtm, &IDtmImportExport::Import, CreateMemoryStream(stream).Get()) == kAccepted;
}

bool ImportStream(Subject& dtm, Spoiler& spoiler) {
    return Import(dtm, spoiler.Spoil(Sample().exported));
}

bool ImportText(Subject& dtm, Spoiler& spoiler) {
    return Import(dtm, AsRecord(spoiler.Spoil(TextInRecord(Sample().exported))));
}

// The frame's documents

bool FrameVersion(Subject& dtm, Spoiler& spoiler) {
    const std::wstring document = spoiler.Spoil(FrameVersionDocument(1));
    return SUCCEEDED(Attempt([&] { dtm.SetEnvironmentOf(document); }));
}

bool DeviceType(Subject& dtm, Spoiler& spoiler) {
    return Verdict(dtm, &IDtm::InitNew, Bstr(spoiler.Spoil(Sample().deviceType))) == kAccepted;
}

bool UserInformation(Subject& dtm, Spoiler& spoiler) {
    return Verdict(dtm, &IDtm::Config, Bstr(spoiler.Spoil(UserInformationDocument(L"maintenance")))) == kAccepted;
}

bool Parameters(Subject& dtm, Spoiler& spoiler) {
    return Verdict(dtm, &IDtmParameter::SetParameters, nullptr, Bstr(spoiler.Spoil(Sample().parameters))) == kAccepted;
}

bool ChangesOfAnotherInstance(Subject& dtm, Spoiler& spoiler) {
    return dtm.As<IFdtEvents>()->OnParameterChanged(Bstr(L"FV-101"), Bstr(spoiler.Spoil(Sample().changes))) == S_OK;
}

bool Label(Subject& dtm, Spoiler& spoiler) {
    const std::wstring document =
        LR"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><SystemGuiLabel fdt:systemGuiLabel="Feed"/></FDT>)";
    return Verdict(dtm, &IDtm2::SetSystemGuiLabel, Bstr(spoiler.Spoil(document))) == kAccepted;
}

bool OperationPhase(Subject& dtm, Spoiler& spoiler) {
    return Answers(dtm, &IDtm::GetFunctions, Bstr(spoiler.Spoil(OperationPhaseDocument(L"runtime"))));
}

bool FunctionCall(Subject& dtm, Spoiler& spoiler) {
    const Bstr call(spoiler.Spoil(FunctionCallDocument(kDeviceFunction)));
    Answers(dtm, &IDtmDocumentation::GetDocumentation, call);
    Verdict(dtm, &IDtm::InvokeFunctionRequest, Bstr(L"invoke"), call);
    Bstr progId;
    return dtm.As<IDtmActiveXInformation>()->GetActiveXProgId(call, progId.Receive()) == S_OK;
}

std::wstring ItemsToRead() {
    return ItemListDocument(ItemSelection(par::KP) + ItemSelection(par::Tag));
}

std::wstring ItemsToWrite() {
    return ItemListDocument(NumberItem(par::KP, L"unsigned", L"120") + NumberItem(par::Deadzone, L"float", L"2.5"));
}

bool InstanceItems(Subject& dtm, Spoiler& spoiler) {
    const auto access = dtm.As<IDtmSingleInstanceDataAccess>();
    Bstr read, written;
    access->Read(Bstr(spoiler.Spoil(ItemsToRead())), read.Receive());
    access->Write(Bstr(spoiler.Spoil(ItemsToWrite())), written.Receive());
    return HasGoodItem(read.Text()) | HasGoodItem(written.Text());
}

bool DeviceItems(Subject& dtm, Spoiler& spoiler) {
    const bool read = HasGoodItem(dtm.ReadItems(spoiler.Spoil(ItemsToRead())));
    return HasGoodItem(dtm.WriteItems(spoiler.Spoil(ItemsToWrite()))) || read;
}

// The channel's answers

// For as long as the result lives. The keep-alive read comes by the clock, and would make a run unrepeatable.
[[nodiscard]] auto SpoilAnswers(Subject& dtm, Spoiler& spoiler, std::string request) {
    dtm.channel->latencyMs = std::nullopt;
    return ScopedValue(dtm.channel->tamper, [&spoiler, request](const BusRequest& sent, std::wstring& answer) {
        if (sent.Text().starts_with(request) && sent.Text() != "read 413.0") answer = spoiler.Spoil(answer);
    });
}

bool Connects(Subject& dtm, Spoiler& spoiler, const char* request) {
    const auto spoiling = SpoilAnswers(dtm, spoiler, request);
    dtm.SetCommunication();
    EXPECT_TRUE(dtm.Settles());
    const bool online = dtm.State() == dsONLINE;
    dtm.PullCable();
    return online;
}

bool ConnectAnswer(Subject& dtm, Spoiler& spoiler) {
    return Connects(dtm, spoiler, "connect");
}

bool InitiateAnswer(Subject& dtm, Spoiler& spoiler) {
    return Connects(dtm, spoiler, "initiate");
}

// Closing the connection sends what a disconnect sends, without the pause before it. No answer keeps the link.
bool Closes(Subject& dtm, Spoiler& spoiler, const char* request) {
    const auto spoiling = SpoilAnswers(dtm, spoiler, request);
    const auto connections = dtm.As<IqvFdtConnectionManagement>();
    Variant ids;
    ThrowIfFailed(connections->GetConnectedConnectionIds(ids.Receive()));
    connections->CloseConnection(VariantsOf(ids).front().bstrVal);
    EXPECT_EQ(dtm.State(), dsCOMMUNICATIONSET);
    return true;
}

bool AbortAnswer(Subject& dtm, Spoiler& spoiler) {
    return Closes(dtm, spoiler, "fmsAbort");
}

bool DisconnectAnswer(Subject& dtm, Spoiler& spoiler) {
    return Closes(dtm, spoiler, "disconnect");
}

// The parameters of an upload take turns.
bool ReadAnswer(Subject& dtm, Spoiler& spoiler) {
    static size_t turn = 0;
    Variant members;
    VARIANT_BOOL found = VARIANT_FALSE;
    ThrowIfFailed(dtm.As<IqvFDTParamList>()->GetMembers(Variant(L"UploadList"), members.Receive(), &found));
    const ULONG id = VariantsOf(members)[turn++ % VariantsOf(members).size()].ulVal;

    const auto spoiling = SpoilAnswers(dtm, spoiler, "read");
    const std::string before = dtm.DeviceValue(id);
    if (dtm.ReadFromDevice(id)) return true;
    EXPECT_EQ(dtm.DeviceValue(id), before);
    return false;
}

bool WriteAnswer(Subject& dtm, Spoiler& spoiler) {
    const auto spoiling = SpoilAnswers(dtm, spoiler, "write");
    return dtm.WriteToDevice(par::KP, USHORT{120});
}

bool RefusalOfAWrite(Subject& dtm, Spoiler& spoiler) {
    dtm.channel->FailNext("write", BusFault::ServiceError);
    const bool written = WriteAnswer(dtm, spoiler);
    EXPECT_FALSE(written);
    return written;
}

bool AnswerInAnUpload(Subject& dtm, Spoiler& spoiler) {
    const auto spoiling = SpoilAnswers(dtm, spoiler, "read 551.0");
    return dtm.Upload();
}

#define INTAKE(offer, mutations, state) \
    { #offer, mutations, state, offer }

// 100,000 in all.
constexpr Intake kIntakes[] = {
    INTAKE(Image, 12000, dsCREATED),
    INTAKE(DeviceTypeInAnImage, 1000, dsCREATED),
    INTAKE(ImportStream, 5000, dsCONFIGURED),
    INTAKE(ImportText, 10000, dsCONFIGURED),
    INTAKE(FrameVersion, 1000, dsINIT_NEW),
    INTAKE(DeviceType, 1000, dsENVIRONMENT_SET),
    INTAKE(UserInformation, 1000, dsINITIALIZED),
    INTAKE(Parameters, 10000, dsCONFIGURED),
    INTAKE(ChangesOfAnotherInstance, 5000, dsCONFIGURED),
    INTAKE(Label, 1000, dsCONFIGURED),
    INTAKE(OperationPhase, 1500, dsCONFIGURED),
    INTAKE(FunctionCall, 300, dsONLINE),
    INTAKE(InstanceItems, 8000, dsCONFIGURED),
    INTAKE(DeviceItems, 3000, dsONLINE),
    INTAKE(ConnectAnswer, 1000, dsCONFIGURED),
    INTAKE(InitiateAnswer, 1000, dsCONFIGURED),
    INTAKE(AbortAnswer, 500, dsONLINE),
    INTAKE(DisconnectAnswer, 500, dsONLINE),
    INTAKE(ReadAnswer, 27700, dsONLINE),
    INTAKE(WriteAnswer, 5000, dsONLINE),
    INTAKE(RefusalOfAWrite, 4000, dsONLINE),
    INTAKE(AnswerInAnUpload, 500, dsONLINE),
};

}  // namespace

std::span<const Intake> Intakes() {
    return kIntakes;
}
