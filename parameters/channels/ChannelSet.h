#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/ChannelObjects.h"
#include "platform/ComPtr.h"
#include "support/qvVAPacker.h"

// What is stored for a minimal process channel, whose object has no data of its own.
struct SMinProcChannel final : CqvVAPacker {
    std::optional<std::wstring> name;
    std::optional<std::wstring> text;
    CFdtVariant first;
    CFdtVariant second;
    CFdtVariant third;
    bool keep = false;  // survives the purge

    bool Serialize(PackedFields& fields) override { return fields.Exchange(third, text, name, first, second, keep); }
};

// From the text without braces, as data sets and documents hold it. Throws the conversion's error.
CLSID ParseClassId(const std::wstring& text);

struct ChannelEntry {
    std::wstring name;
    CLSID classId{};
    std::optional<std::wstring> data = {};
    ULONG value = 0;  // of a minimal process channel: the id of its parameter
    ComPtr<IUnknown> object = {};
    std::optional<SMinProcChannel> minimal = {};

    // Any other channel is an object of its own class, which persists itself.
    bool IsMinimal() const noexcept;

    // An optional interface of a channel of its own class; null for a minimal one.
    template <class Interface>
    ComPtr<Interface> Offers() const noexcept {
        return IsMinimal() ? nullptr : Query<Interface>(object);
    }
};

// A DTM's channel entries, kept in step with the collection object that shows them to the frame.
class ChannelSet {
public:
    // Creates the collection object. Channel objects are made only of the classes given.
    explicit ChannelSet(std::vector<CLSID> channelClasses);
    ChannelSet(const ChannelSet&) = delete;
    ChannelSet& operator=(const ChannelSet&) = delete;
    ~ChannelSet();

    // Creates the entry's object. Throws E_INVALIDARG for a class that is not given, without creating anything, the
    // creation's error, and E_FAIL for an object that is no FDT channel.
    ChannelEntry Add(ChannelEntry entry);
    void Remove(const std::wstring& name);
    // Gives a minimal process channel its record, and its object the DTM.
    void Attach(const std::wstring& name, std::optional<SMinProcChannel> record, IUnknown* dtm);

    // Copies, because a call into a channel object may change the set.
    std::vector<ChannelEntry> Entries() const { return m_entries; }
    std::optional<ChannelEntry> Find(std::wstring_view name) const;

    const ComPtr<IqvFdtChannelCollection>& Collection() const noexcept { return m_collection; }

    // The channel block of a stored data set. No object is made before the whole list has been read and found to
    // name given classes only.
    static std::shared_ptr<ChannelSet> Read(IStream* stream, IUnknown* dtm, std::vector<CLSID> channelClasses);
    static void Write(IStream* stream, const std::vector<ChannelEntry>& entries, bool clearDirty);

private:
    void RequireChannelClass(const CLSID& classId) const;

    std::vector<CLSID> m_channelClasses;
    ComPtr<IqvFdtChannelCollection> m_collection;
    std::vector<ChannelEntry> m_entries;  // in creation order
};
