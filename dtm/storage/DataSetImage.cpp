// The stored image: device type, format id, version text, parameter block, channel block, data-set state, and in a
// frame's stream a trailer.

#include "dtm/storage/DataSetFormat.h"
#include "dtm/storage/qvFDT_PersistXXXImpl.h"
#include "interfaces/Channels.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "platform/Com.h"
#include "support/StreamRecords.h"
#include "support/VariantConversion.h"

namespace {

constexpr ULONG kTrailer = 0x0A00;  // a version: no higher one can be read
constexpr ParameterBlockFormat kWrittenFormat{.privateProperties = true};

template <class Owner, class Transfer>
void TransferBlock(Owner& owner, Transfer transfer, IStream* stream) {
    VARIANT_BOOL done = VARIANT_FALSE;
    ThrowIfFailed((owner.*transfer)(stream, &done));
    if (!done) Throw(E_FAIL);
}

ParameterBlockFormat ReadFormat(IStream* stream) {
    const auto formatId = ReadStringRecord(stream);
    const CFdtVariant version = ReadVariantRecord(stream);
    if (version.vt != VT_BSTR) Throw(E_FAIL);
    const ParameterBlockFormat format = CheckDataSetVersionText(TextOf(version.bstrVal));
    if (formatId != kDataSetFormatId) Throw(E_FAIL);
    return format;
}

}  // namespace

// Nothing of an image is kept unless all of it could be read.
void CqvFDT_PersistXXXImpl::ReadImage(IStream* stream, Trailer trailer) {
    if (!stream) Throw(E_POINTER);
    Setup().loadedFromStorage = true;
    const std::wstring deviceType = ReadStringRecord(stream).value_or(L"");
    CheckDeviceTypeText(deviceType);
    const ParameterBlockFormat format = ReadFormat(stream);
    const ParameterBlock parameters = ParameterHandler().ReadBlock(stream, format);

    const auto channels = Self<IqvFdtChannelContainer4>();
    if (channels) TransferBlock(*channels.Get(), &IqvFdtChannelContainer4::LoadChannels, stream);
    ScopeExit dropChannels([&] {
        VARIANT_BOOL released;
        if (channels) channels->ReleaseChannelsIfReady(&released);
    });

    const auto state = static_cast<DataSetState>(VariantToULong(ReadVariantRecord(stream)));
    if (state > DataSetState::AllDataLoaded) Throw(E_FAIL);  // no parameter document could name it
    if (trailer == Trailer::With && ReadULong(stream) > kTrailer) Throw(E_FAIL);

    dropChannels.Dismiss();
    Setup().dataSetText = deviceType;
    ParameterHandler().SetBlockFormat(format);
    ParameterHandler().ApplyParameterBlock(parameters);
    ParameterHandler().SetDataSetState(state);
}

void CqvFDT_PersistXXXImpl::WriteImage(IStream* stream, Trailer trailer) {
    if (!stream) Throw(E_POINTER);
    WriteUpToChannels(stream);
    if (const auto channels = Self<IqvFdtChannelContainer4>())
        TransferBlock(*channels.Get(), &IqvFdtChannelContainer4::SaveChannels, stream);
    WriteAfterChannels(stream, trailer);
}

// The channels are only measured: saving them would clear their own dirty flags.
ULONGLONG CqvFDT_PersistXXXImpl::StreamImageSize() {
    const auto rest = CreateMemoryStream();
    WriteUpToChannels(rest.Get());
    WriteAfterChannels(rest.Get(), Trailer::With);
    ULONG channelBytes = 0;
    if (const auto channels = Self<IqvFdtChannelContainer4>()) ThrowIfFailed(channels->GetChannelsSize(&channelBytes));
    return ContentOf(rest.Get()).size() + channelBytes;
}

void CqvFDT_PersistXXXImpl::WriteUpToChannels(IStream* stream) {
    const std::wstring& deviceType = Setup().dataSetText;
    WriteStringRecord(stream, deviceType.empty() ? std::nullopt : std::optional<std::wstring_view>(deviceType));
    WriteStringRecord(stream, kDataSetFormatId);
    WriteVariantRecord(stream, CFdtVariant(GetDataSetVersionText(kWrittenFormat)));
    ParameterHandler().SetBlockFormat(kWrittenFormat);
    TransferBlock(ParameterHandler(), &CqvFDT_ParameterHandlerImpl::SaveParameters, stream);
}

void CqvFDT_PersistXXXImpl::WriteAfterChannels(IStream* stream, Trailer trailer) {
    WriteVariantRecord(stream, CFdtVariant(ParameterHandler().GetDataSetState()));
    if (trailer == Trailer::With) WriteULong(stream, kTrailer);
}
