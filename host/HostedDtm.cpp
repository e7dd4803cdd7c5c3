#include "host/HostedDtm.h"

#include <shlwapi.h>

#include <ranges>

#include "host/FrameDocuments.h"
#include "support/xml/XmlQuery.h"

namespace {

// Beyond the DTM's own longest wait.
constexpr DWORD kPatienceMs = 90000;

void RequireOk(HRESULT result) {
    if (ThrowIfFailed(result) != S_OK) Throw(E_FAIL);
}

// Calls an FDT method that answers with a flag.
template <class Interface, class Method, class... Arguments>
void Demand(const ComPtr<Interface>& object, Method method, const Arguments&... arguments) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed((object.Get()->*method)(arguments..., &ok));
    if (!ok) Throw(E_FAIL);
}

void Await(const std::function<bool()>& condition) {
    if (!Eventually(condition, kPatienceMs)) Throw(HRESULT_FROM_WIN32(ERROR_TIMEOUT));
}

ComPtr<IStream> MemoryStream(std::span<const BYTE> content) {
    ComPtr<IStream> stream;
    ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    if (!content.empty()) ThrowIfFailed(IStream_Write(stream.Get(), content.data(), content.size()));
    ThrowIfFailed(IStream_Reset(stream.Get()));
    return stream;
}

}  // namespace

HostedDtm::HostedDtm(FrameOptions options)
    : HostedDtm(CreateByClassId<IUnknown>(ClassIdOf(L"VK_6930_FF._VK_FF")), std::move(options)) {}

HostedDtm::HostedDtm(ComPtr<IUnknown> dtm, FrameOptions options) : options(std::move(options)), m_dtm(std::move(dtm)) {}

HostedDtm::~HostedDtm() {
    // Whoever set these may be gone already.
    frame->onCall = nullptr;
    frame->answerUser = nullptr;
    channel->faultOf = nullptr;
    channel->tamper = nullptr;
    if (m_hasChannel) Attempt([this] { Disconnect(); });
    if (m_hasEnvironment) Attempt([this] { Release(); });
}

void HostedDtm::SetUpNew() {
    InitNewDataSet();
    SetEnvironment();
    InitDeviceType();
    Configure();
}

void HostedDtm::SetUpStored(std::span<const BYTE> image) {
    Load(image);
    SetEnvironment();
    Configure();
}

void HostedDtm::InitNewDataSet() {
    RequireOk(As<IPersistStreamInit>()->InitNew());
}

void HostedDtm::Load(std::span<const BYTE> image) {
    RequireOk(As<IPersistStreamInit>()->Load(MemoryStream(image).Get()));
}

void HostedDtm::SetEnvironment() {
    SetEnvironmentOf(FrameVersionDocument(1));
}

void HostedDtm::SetEnvironmentOf(const std::wstring& frameVersion) {
    const Bstr tag(options.systemTag);
    IFdtContainer* container = frame.Get();
    if (options.version == FdtVersion::V121)
        Demand(As<IDtm2>(), &IDtm2::Environment2, tag, container, Bstr(frameVersion));
    else
        Demand(As<IDtm>(), &IDtm::Environment, tag, container);
    m_hasEnvironment = true;
}

void HostedDtm::InitDeviceType() {
    Bstr information;
    RequireOk(As<IDtmInformation>()->GetInformation(information.Receive()));
    Demand(As<IDtm>(), &IDtm::InitNew, Bstr(DeviceTypeDocument(information.Text())));
}

void HostedDtm::Configure() {
    Demand(As<IDtm>(), &IDtm::Config, Bstr(UserInformationDocument(options.userLevel)));
}

std::vector<BYTE> HostedDtm::Save() {
    const ComPtr<IStream> stream = MemoryStream({});
    RequireOk(As<IPersistStreamInit>()->Save(stream.Get(), TRUE));
    ULARGE_INTEGER size;
    ThrowIfFailed(IStream_Size(stream.Get(), &size));
    ThrowIfFailed(IStream_Reset(stream.Get()));
    std::vector<BYTE> image(size.LowPart);
    ThrowIfFailed(IStream_Read(stream.Get(), image.data(), size.LowPart));
    return image;
}

void HostedDtm::SetCommunication() {
    Demand(As<IDtm>(), &IDtm::SetCommunication, static_cast<IFdtCommunication*>(channel.Get()));
    m_hasChannel = true;
}

void HostedDtm::Connect() {
    SetCommunication();
    Await([this] { return Online(); });
}

bool HostedDtm::Online() const {
    for (const FrameCall& call : std::views::reverse(frame->calls)) {
        if (call.method == "OnOnlineStateChanged") return call.arguments[0] == L"TRUE";
        if (call.method == "OnStateChanged")
            return GetXmlValueBSTR(LoadXmlString(call.arguments[0]), L"//CurrentState/@fdt:dtmStateMachine") ==
                   L"online";
    }
    return false;
}

bool HostedDtm::Upload() {
    return RunTransfer(&IDtmOnlineParameter::UploadRequest, "OnUploadFinished");
}

bool HostedDtm::Download() {
    return RunTransfer(&IDtmOnlineParameter::DownloadRequest, "OnDownloadFinished");
}

bool HostedDtm::RunTransfer(Transfer request, std::string_view report) {
    const std::wstring invokeId = CreateGuidBSTR();
    Demand(As<IDtmOnlineParameter>(), request, Bstr(invokeId), Bstr(L"FDT"));
    std::wstring verdict;
    Await([&] {
        for (const FrameCall& call : frame->calls)
            if (call.method == report && call.arguments[0] == invokeId) verdict = call.arguments[1];
        return !verdict.empty();
    });
    return verdict == L"TRUE";
}

void HostedDtm::Disconnect() {
    const size_t reports = frame->CountOf("OnPreparedToReleaseCommunication");
    Demand(As<IDtm>(), &IDtm::PrepareToReleaseCommunication);
    Await([&] { return frame->CountOf("OnPreparedToReleaseCommunication") > reports; });
    ReleaseCommunication();
}

void HostedDtm::ReleaseCommunication() {
    Demand(As<IDtm>(), &IDtm::ReleaseCommunication);
    m_hasChannel = false;
}

void HostedDtm::Release() {
    Demand(As<IDtm>(), &IDtm::PrepareToRelease);
    m_hasEnvironment = false;
    m_dtm = nullptr;
}
