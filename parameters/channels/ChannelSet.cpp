#include "parameters/channels/ChannelSet.h"

#include <ocidl.h>

#include <algorithm>

#include "interfaces/Fdt.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/Com.h"
#include "support/StreamRecords.h"
#include "support/VariantConversion.h"

namespace {

// The frame may hold a minimal channel for longer than the DTM lives.
void Detach(const ChannelEntry& entry) noexcept {
    if (const auto channel = Query<IqvFdtMinimalChannel>(entry.object)) channel->Attach(nullptr, nullptr);
}

// A name is never written missing, and would be saved again as the empty one. Also a minimal channel keeps the data
// that it came with, though nothing reads them, so that the list is saved as it was found.
ChannelEntry ReadListRecord(IStream* stream) {
    const auto name = ReadStringRecord(stream);
    if (!name) Throw(E_FAIL);
    ChannelEntry entry{.name = *name};
    entry.classId = ParseClassId(ReadStringRecord(stream).value_or(L""));
    entry.data = ReadStringRecord(stream);
    entry.value = VariantToULong(ReadVariantRecord(stream));
    return entry;
}

std::optional<SMinProcChannel> ReadMinimalRecord(IStream* stream) {
    const CFdtVariant packed = ReadArrayVariantRecord(stream);
    if (packed.IsEmpty()) return std::nullopt;
    SMinProcChannel record;
    if (!record.Unpack(packed)) Throw(E_FAIL);
    return record;
}

}  // namespace

CLSID ParseClassId(const std::wstring& text) {
    CLSID classId;
    ThrowIfFailed(CLSIDFromString((L"{" + text + L"}").c_str(), &classId));
    return classId;
}

bool ChannelEntry::IsMinimal() const noexcept {
    return classId == CLSID_MinimalChannel;
}

ChannelSet::ChannelSet(std::vector<CLSID> channelClasses)
    : m_channelClasses(std::move(channelClasses)),
      m_collection(CreateByClassId<IqvFdtChannelCollection>(CLSID_ChannelCollection)) {}

ChannelSet::~ChannelSet() {
    std::ranges::for_each(m_entries, Detach);
}

// A class id comes from a file or another instance, and creating an object runs its code.
void ChannelSet::RequireChannelClass(const CLSID& classId) const {
    if (std::ranges::find(m_channelClasses, classId) == m_channelClasses.end()) Throw(E_INVALIDARG);
}

ChannelEntry ChannelSet::Add(ChannelEntry entry) {
    RequireChannelClass(entry.classId);
    entry.object = CreateByClassId<IUnknown>(entry.classId);
    Require<IFdtChannel>(entry.object, E_FAIL);
    ThrowIfFailed(m_collection->Add(entry.object.Get(), CFdtVariant(entry.name)));
    return m_entries.emplace_back(std::move(entry));
}

void ChannelSet::Remove(const std::wstring& name) {
    const auto entry = Find(name);
    if (!entry) return;
    ThrowIfFailed(m_collection->Remove(CFdtVariant(name)));
    std::erase_if(m_entries, [&](const ChannelEntry& other) { return other.name == name; });
    Detach(*entry);
}

void ChannelSet::Attach(const std::wstring& name, std::optional<SMinProcChannel> record, IUnknown* dtm) {
    const auto entry = std::ranges::find(m_entries, name, &ChannelEntry::name);
    if (entry == m_entries.end()) Throw(E_FAIL);
    entry->minimal = std::move(record);
    ThrowIfFailed(Require<IqvFdtMinimalChannel>(entry->object)->Attach(Bstr(name), dtm));
}

std::optional<ChannelEntry> ChannelSet::Find(std::wstring_view name) const {
    const auto entry = std::ranges::find(m_entries, name, &ChannelEntry::name);
    return entry == m_entries.end() ? std::nullopt : std::optional(*entry);
}

std::shared_ptr<ChannelSet> ChannelSet::Read(IStream* stream, IUnknown* dtm, std::vector<CLSID> channelClasses) {
    std::vector<ChannelEntry> list;
    for (LONG left = Converted(ReadVariantRecord(stream), VT_I4).lVal; left > 0; --left)
        list.push_back(ReadListRecord(stream));
    auto channels = std::make_shared<ChannelSet>(std::move(channelClasses));
    for (const ChannelEntry& entry : list) channels->RequireChannelClass(entry.classId);
    for (ChannelEntry& entry : list) channels->Add(std::move(entry));

    for (const ChannelEntry& entry : channels->Entries()) {
        if (entry.IsMinimal())
            channels->Attach(entry.name, ReadMinimalRecord(stream), dtm);
        else if (const auto persist = entry.Offers<IPersistStreamInit>())
            ThrowIfFailed(persist->Load(stream));
    }
    return channels;
}

void ChannelSet::Write(IStream* stream, const std::vector<ChannelEntry>& entries, bool clearDirty) {
    WriteVariantRecord(stream, CFdtVariant(static_cast<LONG>(entries.size())));
    for (const ChannelEntry& entry : entries) {
        WriteStringRecord(stream, entry.name);
        WriteStringRecord(stream, GuidToBSTR(entry.classId));
        WriteStringRecord(stream, entry.data);
        WriteVariantRecord(stream, CFdtVariant(entry.value));
    }

    for (const ChannelEntry& entry : entries) {
        if (entry.IsMinimal())
            WriteArrayVariantRecord(stream, entry.minimal ? entry.minimal->Pack() : CFdtVariant());
        else if (const auto persist = entry.Offers<IPersistStreamInit>())
            ThrowIfFailed(persist->Save(stream, clearDirty));
    }
}
