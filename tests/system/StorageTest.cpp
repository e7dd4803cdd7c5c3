#include <algorithm>
#include <set>

#include "dtm/documents/ItemInfo.h"
#include "interfaces/DtmEvents.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "pages/On_ParametersIds.h"
#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "parameters/PositionerValues.h"
#include "support/Hex.h"
#include "support/StreamRecords.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DtmUnderTest.h"
#include "tests/common/PageUnderTest.h"

namespace {

using Bytes = std::vector<BYTE>;
using testing::Contains;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

// Takes a number of writes, and then fails or silently takes less.
class FillingStream : public ComObject, public IStream {
public:
    using Interfaces = InterfaceTable<IStream>;

    FillingStream(int writes, HRESULT whenFull) : m_writes(writes), m_whenFull(whenFull) {}
    bool Overflowed() const { return m_writes < 0; }

    STDMETHODIMP Write(const void*, ULONG size, ULONG* written) override {
        const bool fits = m_writes-- != 0;  // later writes succeed again, which must not hide the gap
        if (written) *written = fits ? size : size - 1;
        return fits ? S_OK : m_whenFull;
    }
    STDMETHODIMP Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    int m_writes;
    HRESULT m_whenFull;
};

// Gives a property in the type that it is asked for, or in its own when asked for any.
class PropertyBag : public ComObject, public IPropertyBag {
public:
    using Interfaces = InterfaceTable<IPropertyBag>;

    std::map<std::wstring, Variant> properties;
    std::vector<VARTYPE> requested;

    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        requested.push_back(value->vt);
        Variant& held = properties[name];
        if (value->vt == VT_EMPTY) return *value = Variant(held).Detach(), S_OK;
        return VariantChangeType(value, &held, 0, value->vt);
    }
    STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override { return properties[name] = *value, S_OK; }
};

// An image taken apart, to be put together again with changes.
struct Image {
    explicit Image(const Bytes& bytes) {
        const auto stream = CreateMemoryStream(bytes);
        deviceType = ReadStringRecord(stream.Get()).value();
        formatId = ReadStringRecord(stream.Get()).value();
        version = TextOf(ReadVariantRecord(stream.Get()).bstrVal);
        ULARGE_INTEGER position;
        stream->Seek({}, STREAM_SEEK_CUR, &position);
        rest.assign(bytes.begin() + position.LowPart, bytes.end());
    }

    Bytes Assembled() const {
        const auto stream = CreateMemoryStream();
        WriteStringRecord(stream.Get(), deviceType);
        WriteStringRecord(stream.Get(), formatId);
        WriteVariantRecord(stream.Get(), Variant(version));
        stream->Write(rest.data(), rest.size(), nullptr);
        return ContentOf(stream.Get());
    }

    std::wstring deviceType, formatId, version;
    Bytes rest;
};

Bytes Records(std::initializer_list<Variant> values) {
    const auto stream = CreateMemoryStream();
    for (const Variant& value : values) WriteVariantRecord(stream.Get(), value);
    WriteULong(stream.Get(), 0x0A00);
    return ContentOf(stream.Get());
}

Bytes ArrayRecord(const Variant& value) {
    const auto stream = CreateMemoryStream();
    WriteArrayVariantRecord(stream.Get(), value);
    return ContentOf(stream.Get());
}

struct StoredChannel {
    std::wstring name;
    CLSID classId;
    std::optional<std::wstring> data;
    Bytes item;  // of a minimal channel, its record
};

// The image with these channels in place of none.
Bytes WithChannels(const Bytes& image, std::initializer_list<StoredChannel> channels) {
    const size_t noChannelsStateAndTrailer = 6 + 6 + 4;
    const auto stream = CreateMemoryStream(std::span(image).first(image.size() - noChannelsStateAndTrailer));
    stream->Seek({}, STREAM_SEEK_END, nullptr);
    WriteVariantRecord(stream.Get(), Variant(static_cast<LONG>(channels.size())));
    for (const StoredChannel& channel : channels) {
        WriteStringRecord(stream.Get(), channel.name);
        WriteStringRecord(stream.Get(), GuidToBSTR(channel.classId));
        WriteStringRecord(stream.Get(), channel.data);
        WriteVariantRecord(stream.Get(), Variant(ULONG{par::KP}));
    }
    for (const StoredChannel& channel : channels) stream->Write(channel.item.data(), channel.item.size(), nullptr);
    WriteVariantRecord(stream.Get(), Variant(0UL));
    WriteULong(stream.Get(), 0x0A00);
    return ContentOf(stream.Get());
}

// A parameter record as this DTM writes it.
struct StoredRecord {
    ULONG id;
    Variant value;
    ULONG flags;
    Variant privateProperties;
};

std::vector<StoredRecord> StoredRecords(const Bytes& bytes, Bytes* following = nullptr) {
    const Image image(bytes);
    const auto stream = CreateMemoryStream(image.rest);
    std::vector<StoredRecord> records(ReadVariantRecord(stream.Get()).lVal);
    for (StoredRecord& record : records) {
        record.id = ReadExtendedVariantRecord(stream.Get()).ulVal;
        record.value = ReadExtendedVariantRecord(stream.Get());
        record.flags = ReadExtendedVariantRecord(stream.Get()).ulVal;
        record.privateProperties = ReadVariantRecord(stream.Get());
    }
    ULARGE_INTEGER end;
    stream->Seek({}, STREAM_SEEK_CUR, &end);
    if (following) following->assign(image.rest.begin() + end.LowPart, image.rest.end());
    return records;
}

// The image with the flags of each stored parameter made anew from the stored ones.
Bytes WithStoredFlags(const Bytes& bytes, const std::function<ULONG(ULONG id, ULONG flags)>& flagsOf) {
    Bytes following;
    const std::vector<StoredRecord> records = StoredRecords(bytes, &following);
    const auto stream = CreateMemoryStream();
    WriteVariantRecord(stream.Get(), Variant(static_cast<LONG>(records.size())));
    for (const StoredRecord& record : records) {
        WriteExtendedVariantRecord(stream.Get(), Variant(record.id));
        WriteExtendedVariantRecord(stream.Get(), record.value);
        WriteExtendedVariantRecord(stream.Get(), Variant(flagsOf(record.id, record.flags)));
        WriteVariantRecord(stream.Get(), record.privateProperties);
    }
    stream->Write(following.data(), following.size(), nullptr);
    Image image(bytes);
    image.rest = ContentOf(stream.Get());
    return image.Assembled();
}

// The image as a frame's property bag holds it, and as the DTM's storage reads it from a stream: without the trailer.
std::span<const BYTE> WithoutTrailer(const Bytes& image) {
    return std::span(image).first(image.size() - sizeof(ULONG));
}
Object<PropertyBag> BagHolding(const Bytes& image) {
    const auto bag = Create<PropertyBag>();
    bag->properties[L"DTM_DATA"] = MakeByteArray(WithoutTrailer(image));
    return bag;
}

HRESULT LoadInto(const DtmUnderTest& dtm, std::span<const BYTE> image) {
    return dtm.As<IPersistStreamInit>()->Load(CreateMemoryStream(image).Get());
}

class Storage : public testing::Test {
protected:
    Storage() { dtm.SetUpNew(); }

    void Bracket(bool begin) const {
        dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(Variant(DTMEVT_MODIFY_BRACKET), Variant(begin));
    }

    DtmUnderTest dtm;
    DtmUnderTest other;
};

TEST_F(Storage, AFreshImageHasTheAgreedLayoutAsStreamAndAsProperty) {
    const auto bag = Create<PropertyBag>();
    ULARGE_INTEGER size;
    ASSERT_EQ(dtm.As<IPersistStreamInit>()->GetSizeMax(&size), S_OK);
    EXPECT_TRUE(dtm.IsDirty());
    dtm.Save();
    const Bytes bytes = dtm.Save();
    EXPECT_EQ(bytes.size(), size.QuadPart);

    const Image image(bytes);
    EXPECT_TRUE(image.deviceType.starts_with(L"<fdt:DtmDeviceType"));
    EXPECT_EQ(image.formatId, L"5C0B7E52-93D4-4A6F-B81E-27F6C4D90A13");
    EXPECT_EQ(image.version, L"{00000002-0000-0000-0000-00007D41B6E8}");
    const std::string rest = ToAnsi(BytesToHexBSTR(image.rest));
    EXPECT_THAT(rest, StartsWith("030023000000"
                                 "130001000000"));
    EXPECT_THAT(rest, EndsWith("030000000000"
                               "130000000000"
                               "000A0000"));

    ASSERT_EQ(dtm.As<IPersistPropertyBag>()->Save(bag.Get(), TRUE, TRUE), S_OK);
    EXPECT_TRUE(std::ranges::equal(BytesOf(bag->properties[L"DTM_DATA"]), std::span(bytes).first(bytes.size() - 4)));
    EXPECT_EQ(other.As<IPersistPropertyBag>()->Load(Create<PropertyBag>().Get(), nullptr), S_FALSE);
    EXPECT_EQ(other.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr), S_OK);
    EXPECT_EQ(other.State(), dsLOADED);
}

// Asked for any type, a frame's bag may make whatever object it holds under the name.
TEST_F(Storage, ThePropertyBagIsAskedForTheImageAsBytes) {
    const auto bag = Create<PropertyBag>();
    ASSERT_EQ(dtm.As<IPersistPropertyBag>()->Save(bag.Get(), TRUE, TRUE), S_OK);
    EXPECT_EQ(other.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr), S_OK);
    EXPECT_THAT(bag->requested, testing::ElementsAre(kByteArray));

    bag->properties[L"DTM_DATA"] = Variant(static_cast<IUnknown*>(Create<PropertyBag>().Get()));  // no bytes
    bag->requested.clear();
    DtmUnderTest copy;
    EXPECT_EQ(copy.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr), S_FALSE);
    EXPECT_THAT(bag->requested, testing::ElementsAre(kByteArray));  // and not again for whatever it holds
    EXPECT_EQ(copy.State(), dsCREATED);
}

TEST_F(Storage, SaveLoadSaveGivesTheSameBytes) {
    for (const bool edited : {false, true}) {
        if (edited) dtm.SetValue(par::Tag, L"\x0416&<\"");
        if (edited) dtm.SetValue(par::Deadzone, 2.5f);
        const Bytes image = dtm.Save();
        DtmUnderTest copy;
        copy.SetUpStored(image);
        EXPECT_EQ(copy.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
        EXPECT_EQ(copy.Value(par::Tag), dtm.Value(par::Tag));
        EXPECT_EQ(copy.Value(par::Deadzone), dtm.Value(par::Deadzone));
        EXPECT_TRUE(copy.Save() == image) << edited;
    }
}

TEST_F(Storage, EachStepIsRefusedOutsideItsStates) {
    const Bytes image = dtm.Save();
    EXPECT_EQ(dtm.As<IPersistStreamInit>()->InitNew(), S_FALSE);
    EXPECT_EQ(LoadInto(dtm, image), S_FALSE);
    EXPECT_EQ(dtm.State(), dsCONFIGURED);

    other.Load(image);
    other.SetEnvironment();
    const auto stream = CreateMemoryStream();
    EXPECT_EQ(other.As<IPersistStreamInit>()->Save(stream.Get(), TRUE), S_FALSE);
    EXPECT_TRUE(ContentOf(stream.Get()).empty());
    other.Configure();
}

TEST_F(Storage, ACutOrForeignImageIsRefusedAndLeavesNothingBehind) {
    dtm.SetValue(par::KP, 77L);
    const Bytes bytes = dtm.Save();
    const std::string untouched = other.Value(par::KP);
    for (size_t length = 0; length < bytes.size(); ++length)
        ASSERT_EQ(LoadInto(other, std::span(bytes).first(length)), S_FALSE) << length;

    const std::function<void(Image&)> damages[] = {
        [](Image& image) { image.formatId[1] = L'c'; },
        [](Image& image) { image.version[36] = L'0'; },
        [](Image& image) { image.version.insert(0, L" "); },
        [](Image& image) { image.rest.end()[-4] = 1; },  // a later trailer
        [](Image& image) { image.rest.end()[-8] = 4; },  // no data-set state
        [](Image& image) { image.rest[0] = VT_UNKNOWN; },
        [](Image& image) {  // well formed, but not once Wine has written it again
            image.deviceType.insert(image.deviceType.rfind(L"</fdt:DtmDeviceType>"),
                                    LR"(<fdt:Note xmlns:fdt="&amp;"/>)");
        },
    };
    for (const auto& damage : damages) {
        Image image(bytes);
        damage(image);
        EXPECT_EQ(LoadInto(other, image.Assembled()), S_FALSE) << &damage - damages;
    }
    EXPECT_EQ(other.State(), dsCREATED);
    other.SetUpNew();
    EXPECT_EQ(other.Value(par::KP), untouched);
}

TEST_F(Storage, NoObjectIsMadeOfAClassThatAnImageNamesOtherThanTheDtmsOwnChannel) {
    static const CLSID named = {0x5D7A40B2, 0x7C0E, 0x4E55, {0x9A, 0x57, 0x1B, 0x0F, 0x7C, 0x3D, 0x2E, 0x61}};
    const RegisteredClass registered(named, [](IUnknown*) { return Create<PropertyBag>()->KeepAlive(); });
    dtm.SetValue(par::KP, 77L);
    const Bytes bytes = dtm.Save();
    const std::string untouched = other.Value(par::KP);

    // Six elements, of which the first is an object of that class.
    const Bytes objectInRecord = HexBSTRToBytes(
                                     L"0C2006000000"
                                     L"0D00"
                                     L"B2407A5D0E7C554E9A571B0F7C3D2E61")
                                     .value();
    const Bytes minimal = ArrayRecord(MakeVariantArray({L"", L"", L"AO", L"", L"", false}));
    const Bytes images[] = {
        WithChannels(bytes, {{L"AO", named, std::nullopt, {}}}),
        WithChannels(bytes, {{L"AO", CLSID_MinimalChannel, std::nullopt, minimal}, {L"AI", named, std::nullopt, {}}}),
        WithChannels(bytes, {{L"AO", CLSID_MinimalChannel, std::nullopt, objectInRecord}}),
    };
    for (const Bytes& image : images) EXPECT_EQ(LoadInto(other, image), S_FALSE) << &image - images;
    EXPECT_EQ(registered.Creations(), 0);
    EXPECT_EQ(other.State(), dsCREATED);
    other.SetUpNew();
    EXPECT_EQ(other.Value(par::KP), untouched);

    DtmUnderTest copy;
    copy.SetUpStored(WithChannels(bytes, {{L"AO", CLSID_MinimalChannel, std::nullopt, minimal}}));
    EXPECT_EQ(copy.Value(par::KP), "UI2 77");
}

// The frame stores what it was given, and another instance must be able to describe it.
TEST_F(Storage, AStoredValueTakesItsParametersTypeOrTheImageIsRefused) {
    Image image(dtm.Save());
    const ULONG flags = PARAM_OFFLINE_WRITE;
    image.rest = Records({2L, ULONG{par::Tag}, 5L, flags, {}, ULONG{par::KP}, 7.0, flags, {}, 0L, 0UL});
    DtmUnderTest copy;
    copy.SetUpStored(image.Assembled());
    EXPECT_EQ(copy.Value(par::Tag), "BSTR 5");
    EXPECT_EQ(copy.Value(par::KP), "UI2 7");
    Bstr document;
    EXPECT_EQ(copy.As<IDtmParameter>()->GetParameters(nullptr, document.Receive()), S_OK);

    for (const Variant& kp : {Variant(L"seven"), Variant(70000L)}) {
        image.rest = Records({2L, ULONG{par::Tag}, L"B", flags, {}, ULONG{par::KP}, kp, flags, {}, 0L, 0UL});
        EXPECT_EQ(LoadInto(other, image.Assembled()), S_FALSE) << Describe(kp);
    }
    other.SetUpNew();
    EXPECT_EQ(other.Value(par::Tag), dtm.Value(par::Tag));
}

// Another writer may store a value in another type; it loads only where the parameter's type holds it unchanged. A
// stored number as a text must be the text that the invariant conversion writes for it. The range flag is judged anew.
TEST_F(Storage, AStoredValueLoadsOnlyAsTheValueThatWasStored) {
    Image image(dtm.Save());
    const char* const refused = nullptr;
    const ULONG judgedOutOfRange = PARAM_OFFLINE_WRITE | PARAM_RANGE_ERROR;
    const struct {
        ParameterId id;
        Variant stored;
        const char* loaded;
        bool outOfRange = false;
        ULONG flags = PARAM_OFFLINE_WRITE;
    } cases[] = {
        {par::KP, USHORT{7}, "UI2 7"},
        {par::KP, BYTE{7}, "UI2 7"},
        {par::KP, 7L, "UI2 7"},
        {par::KP, 7.0, "UI2 7"},
        {par::KP, 7.0f, "UI2 7"},
        {par::KP, L"7", "UI2 7"},
        {par::KP, L"0", "UI2 0"},
        {par::KP, USHORT{7}, "UI2 7", false, judgedOutOfRange},
        {par::KP, USHORT{600}, "UI2 600", true},
        {par::KP, L"600", "UI2 600", true},
        {par::KP, 600.0, "UI2 600", true},
        {par::KP, 2.5, refused},
        {par::KP, 3.5, refused},
        {par::KP, 499.6, refused},
        {par::KP, 7.5f, refused},
        {par::KP, true, refused},
        {par::KP, false, refused},
        {par::KP, short{-1}, refused},
        {par::KP, 70000L, refused},
        {par::KP, Variant(), refused},
        {par::KP, L"1,000", refused},
        {par::KP, L"7,0", refused},
        {par::KP, L"+7", refused},
        {par::KP, L" 7", refused},
        {par::KP, L"7 ", refused},
        {par::KP, L"07", refused},
        {par::KP, L"7.0", refused},
        {par::KP, L"7E0", refused},
        {par::KP, L"&H7", refused},
        {par::KP, L"(7)", refused},
        {par::KP, L"-0", refused},
        {par::KP, L"", refused},
        {par::KP, L"seven", refused},
        {par::Deadzone, 2.5, "R4 2.5"},
        {par::Deadzone, L"0.1", "R4 0.1"},
        {par::Deadzone, 25.0, "R4 25", true},
        {par::Deadzone, 0.1, "R4 0.1"},
        {par::Deadzone, 1.5e8, "R4 1.5E+08", true},
        {par::Deadzone, 9876543000.0, "R4 9.876543E+09", true},
        {par::Deadzone, 0.123456789, refused},
        {par::Deadzone, 1e39, refused},
        {par::Deadzone, L"0.10", refused},
        {par::Deadzone, L"2.5E0", refused},
        {par::Tag, L" 1,000 ", "BSTR  1,000 "},
        {par::Tag, 0.1, "BSTR 0.1"},
    };
    const Bytes fresh = dtm.Save();
    for (const auto& c : cases) {
        image.rest = Records({1L, ULONG{c.id}, c.stored, c.flags, {}, 0L, 0UL});
        DtmUnderTest copy;
        const bool accepted = LoadInto(copy, image.Assembled()) == S_OK;
        if (accepted != (c.loaded != refused)) {
            ADD_FAILURE() << Describe(c.stored) << (accepted ? " loads as " + copy.Value(c.id) : " is refused");
            continue;
        }
        if (!accepted) {
            copy.SetUpNew();
            EXPECT_TRUE(copy.Save() == fresh) << Describe(c.stored);
            continue;
        }
        EXPECT_EQ(copy.Value(c.id), c.loaded) << Describe(c.stored);
        Variant flags;
        copy.As<IqvFdtParameterInfo>()->GetInfo(Variant(c.id), Variant(PARINFO_FLAGS), flags.Receive());
        EXPECT_EQ((flags.ulVal & PARAM_RANGE_ERROR) != 0, c.outOfRange)
            << Describe(c.stored) << " stored with the flags " << c.flags;
    }
}

// The device is read whatever the image says of it.
TEST_F(Storage, AnImageKeepsNoParameterFromBeingReadFromTheDevice) {
    other.SetUpStored(WithStoredFlags(
        dtm.Save(), [](ULONG id, ULONG flags) { return id == par::KP ? flags & ~PARAM_DEVICE_READ : flags; }));
    other.Connect();
    const PageUnderTest page(other, CLSID_On_Parameters);
    other.TakeTraffic();

    ASSERT_TRUE(other.Upload());
    EXPECT_THAT(other.TakeTraffic(), Contains("read 550.1"));
    EXPECT_EQ(other.DeviceValue(par::KP), "UI2 50");
    const auto shown = [&] { return page.Text(IDC_KP) + page.Marker(IDC_KP); };
    EXPECT_TRUE(Eventually([&] { return shown() == L"50"; })) << ToAnsi(shown());
}

// What is written to the device is the positioner's to say, and no image's: neither the transducer block's actual
// mode nor a value that only describes the device becomes writable, wherever the frame looks.
TEST_F(Storage, AnImageMakesNoParameterWritableToTheDevice) {
    const ULONG readOnly[] = {par::TransducerActualMode, par::TestWord};
    other.SetUpStored(WithStoredFlags(dtm.Save(), [&](ULONG id, ULONG flags) {
        return std::ranges::count(readOnly, id) ? flags | PARAM_DEVICE_WRITE : flags;
    }));
    // No parameter of the table is an item; made one, the mode shows what an item list would say of it.
    ThrowIfFailed(other.As<IqvFdtParameterInfo>()->SetInfo(Variant(ULONG{par::TransducerActualMode}),
                                                           Variant(PARINFO_EXPORT_OPTIONS),
                                                           Variant(static_cast<ULONG>(ItemAccess::Device))));

    // The write access of the exported values, that of the item, and the flag that the DTM reports for the mode.
    const auto writeAccess = [&] {
        std::string seen;
        Bstr document;
        EXPECT_EQ(other.As<IDtmParameter>()->GetParameters(nullptr, document.Receive()), S_OK);
        for (const XmlNode& access :
             SelectNodes(LoadXmlString(document.Text()), L"//fdt:DtmVariable/fdt:Value/@writeAccess"))
            seen += ToAnsi(TextContentOf(access));
        const std::wstring list = CreateGuidBSTR();
        EXPECT_EQ(other.As<IDtmSingleDeviceDataAccess>()->ItemListRequest(Bstr(list)), S_OK);
        const auto items =
            SelectNodes(LoadXmlString(other.AwaitResponse("OnItemListResponse", list)), L"//DtmItemInfo");
        seen += items.size() == 1 ? " " + ToAnsi(GetXmlValueBSTROpt(items[0], L"@fdt:writeAccess").value_or(L"-"))
                                  : " no item";
        Variant flags;
        other.As<IqvFdtParameterInfo>()->GetInfo(Variant(ULONG{par::TransducerActualMode}), Variant(PARINFO_FLAGS),
                                                 flags.Receive());
        return seen + ((flags.ulVal & PARAM_DEVICE_WRITE) ? " writable" : " read-only");
    };
    EXPECT_EQ(writeAccess(), "100 - read-only");

    other.Connect();
    ASSERT_TRUE(other.Upload());
    EXPECT_EQ(writeAccess(), "100 - read-only");
    other.TakeTraffic();
    const std::wstring write = CreateGuidBSTR();
    const std::wstring items = FormatBSTR(
        LR"(<FDT xmlns="x-schema:DTMItemListSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><List>)"
        LR"(<DtmItem fdt:id="%u"><TimeStamp fdt:time="t"/><fdt:Variant dataType="unsigned">)"
        LR"(<fdt:NumberData number="%u"/></fdt:Variant></DtmItem></List></FDT>)",
        par::TransducerActualMode, static_cast<ULONG>(BlockMode::OutOfService));
    ASSERT_EQ(other.As<IDtmSingleDeviceDataAccess>()->WriteRequest(Bstr(write), Bstr(items)), S_OK);
    const XmlDocument answer = LoadXmlString(other.AwaitResponse("OnWriteResponse", write));
    EXPECT_EQ(GetXmlValueBSTR(answer, L"//DtmItem/Quality/@qualityBits") + L" " +
                  GetXmlValueBSTR(answer, L"//DtmItem/ItemError/*/@*"),
              L"bad invalidValue");
    EXPECT_THAT(other.TakeWrites(), IsEmpty());
}

// Every image that this DTM has saved holds the table's flags, so what it says of each value and of the device comes
// back as it was. So does what applies at present, which the loading instance works out anew: the relations give it
// what they gave the instance that saved it. What the loading instance decides anew otherwise stays out: editability,
// the change marks (which versions before the present writer stored), whether the device has been read, the cyclic
// lists, and the range flag.
TEST_F(Storage, ImagesOfEarlierVersionsLoadAsTheyAlwaysDid) {
    constexpr ULONG kDecidedAnew =
        PARAM_OFFLINE_WRITE | PARAM_CHANGED | PARAM_DEVICE_ERROR | PARAM_CYCLIC | PARAM_RANGE_ERROR;
    std::vector<Bytes> images;  // by each version in turn
    std::map<ULONG, std::string> saved;
    const auto saveAsBothVersions = [&] {
        const Bytes image = dtm.Save();
        std::set<ULONG> changed;
        for (const StoredRecord& stored : StoredRecords(image)) {
            if (saved.contains(stored.id) && saved[stored.id] != Describe(stored.value)) changed.insert(stored.id);
            saved[stored.id] = Describe(stored.value);
        }
        images.push_back(image);
        images.push_back(WithStoredFlags(
            image, [&](ULONG id, ULONG flags) { return WithFlag(flags, PARAM_CHANGED, changed.contains(id)); }));
    };
    saveAsBothVersions();
    dtm.SetValue(par::Tag, L"FV-101");
    dtm.SetValue(par::KP, 600L);
    dtm.SetValue(par::Deadzone, 2.5f);
    VARIANT_BOOL queued = VARIANT_FALSE;
    ASSERT_EQ(dtm.As<IqvFdtParameterHandler4>()->WriteDeviceParameter(Variant(ULONG{par::KI}), Variant(41L), &queued),
              S_OK);
    ASSERT_TRUE(queued);
    saveAsBothVersions();
    dtm.channel->device.TakeOutOfService();
    dtm.Connect();
    {
        const PageUnderTest page(dtm, CLSID_On_Parameters);
        ASSERT_TRUE(dtm.Upload());
        ASSERT_TRUE(Eventually([&] {
            Variant flags;
            dtm.As<IqvFdtParameterInfo>()->GetInfo(Variant(ULONG{par::KP}), Variant(PARINFO_FLAGS), flags.Receive());
            return (flags.ulVal & PARAM_CYCLIC) != 0;
        }));
        saveAsBothVersions();
    }
    // The states are those that they are said to be: with changes, a value queued for the device, cyclic lists.
    ULONG held = 0;
    for (const Bytes& image : images)
        for (const StoredRecord& stored : StoredRecords(image)) held |= stored.flags;
    ASSERT_EQ(held & (PARAM_CHANGED | PARAM_VALUE_PENDING | PARAM_CYCLIC),
              ULONG{PARAM_CHANGED | PARAM_VALUE_PENDING | PARAM_CYCLIC});

    for (const Bytes& image : images) {
        const size_t number = &image - images.data();
        DtmUnderTest copy;
        copy.SetUpStored(image);
        const std::vector<StoredRecord> stored = StoredRecords(image), loaded = StoredRecords(copy.Save());
        ASSERT_EQ(loaded.size(), stored.size()) << number;
        for (size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(loaded[i].id, stored[i].id);
            EXPECT_EQ(Describe(loaded[i].value), Describe(stored[i].value)) << number << " " << stored[i].id;
            EXPECT_EQ(Describe(loaded[i].privateProperties), Describe(stored[i].privateProperties));
            EXPECT_EQ(loaded[i].flags & ~kDecidedAnew, stored[i].flags & ~kDecidedAnew)
                << number << " " << stored[i].id;
            EXPECT_FALSE(loaded[i].flags & PARAM_CYCLIC) << number << " " << stored[i].id;
        }
    }
}

// Each field of Control Parameters as the technician finds it: hidden, or its text and marker, and whether it can be
// edited.
std::vector<std::wstring> ControlParametersAsSeen(const PageUnderTest& page) {
    std::vector<std::wstring> seen;
    for (const int id : {IDC_ACTUAL_MODE, IDC_TOGGLE_MODE, IDC_DEADBAND, IDC_KF, IDC_KP, IDC_KI, IDC_KD, IDC_KP_FINE,
                         IDC_KI_FINE, IDC_KD_FINE})
        seen.push_back(!page.IsShown(id) ? L"hidden"
                                         : page.Text(id) + page.Marker(id) + (page.IsEnabled(id) ? L" editable" : L""));
    return seen;
}

// An image that says that KP does not apply at present hides it nowhere: no relation decides KP, and whether a value
// applies is the DTM's to work out, not the file's.
TEST_F(Storage, AnImageHidesNoValueThatApplies) {
    dtm.SetValue(par::KP, 600L);
    const Bytes image = dtm.Save();
    DtmUnderTest plain;
    plain.SetUpStored(image);
    other.SetUpStored(
        WithStoredFlags(image, [](ULONG id, ULONG flags) { return WithFlag(flags, PARAM_INVALID, id == par::KP); }));
    {
        const PageUnderTest page(other, CLSID_On_Parameters), reference(plain, CLSID_On_Parameters);
        EXPECT_TRUE(page.IsShown(IDC_KP));  // with no text, as every value that has not been read
        EXPECT_EQ(ControlParametersAsSeen(page), ControlParametersAsSeen(reference));
    }

    // The table makes KP neither an item nor an exported value, and a frame would see it so.
    ThrowIfFailed(other.As<IqvFdtParameterInfo>()->SetInfo(Variant(ULONG{par::KP}), Variant(PARINFO_EXPORT_OPTIONS),
                                                           Variant(static_cast<ULONG>(ItemAccess::Device) | 1)));
    Bstr exported;
    ASSERT_EQ(other.As<IDtmParameter>()->GetParameters(nullptr, exported.Receive()), S_OK);
    EXPECT_EQ(GetXmlValueBSTROpt(LoadXmlString(exported.Text()),
                                 L"//fdt:DtmVariable[@name = \"Parameter KP\"]/fdt:Value/fdt:Display/@string"),
              L"600");
    const std::wstring list = CreateGuidBSTR();
    ASSERT_EQ(other.As<IDtmSingleDeviceDataAccess>()->ItemListRequest(Bstr(list)), S_OK);
    EXPECT_THAT(SelectNodes(LoadXmlString(other.AwaitResponse("OnItemListResponse", list)), L"//DtmItemInfo"),
                testing::SizeIs(1));
    constexpr long kDeviceFunction = 5;
    Bstr documentation;
    ASSERT_EQ(other.As<IDtmDocumentation>()->GetDocumentation(Bstr(FunctionCallDocument(kDeviceFunction)),
                                                              documentation.Receive()),
              S_OK);
    EXPECT_EQ(GetXmlValueBSTROpt(LoadXmlString(documentation.Text()),
                                 L"//DocumentVariable[@fdt:name = \"Parameter KP (VT_UI2)\"]/@fdt:display"),
              L"600");

    for (DtmUnderTest* each : {&other, &plain}) {
        each->channel->device.TakeOutOfService();
        each->Connect();
        ASSERT_TRUE(each->Upload());
    }
    EXPECT_EQ(other.Value(par::KP), "UI2 50");
    const PageUnderTest page(other, CLSID_On_Parameters), reference(plain, CLSID_On_Parameters);
    ASSERT_TRUE(Eventually([&] { return page.IsEnabled(IDC_KP) && reference.IsEnabled(IDC_KP); }));
    EXPECT_EQ(ControlParametersAsSeen(page), ControlParametersAsSeen(reference));
    other.TakeWrites();
    page.Type(IDC_KP, L"77");
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_THAT(other.TakeWrites(), testing::ElementsAre("write 550.1=004D"));
}

// Whatever the image says of what applies, what comes of a load is what the relations give on the loaded values, as
// for an image that says what they give; whether the instance is set up after the load or runs already.
TEST_F(Storage, WhatAppliesIsWorkedOutAfterEveryWayOfLoading) {
    const struct {
        const char* name;
        std::function<void(DtmUnderTest& copy, const Bytes& image)> load;
    } ways[] = {
        {"stream, then set-up", [](DtmUnderTest& copy, const Bytes& image) { copy.SetUpStored(image); }},
        {"property bag, then set-up",
         [](DtmUnderTest& copy, const Bytes& image) {
             ASSERT_EQ(copy.As<IPersistPropertyBag>()->Load(BagHolding(image).Get(), nullptr), S_OK);
             copy.SetEnvironment();
             copy.Configure();
         }},
        {"stream, running",
         [](DtmUnderTest& copy, const Bytes& image) {
             copy.SetUpNew();
             ASSERT_EQ(copy.As<IqvFdtStorageState>()->LoadFromStream(CreateMemoryStream(WithoutTrailer(image)).Get()),
                       S_OK);
         }},
        {"property bag, running",
         [](DtmUnderTest& copy, const Bytes& image) {
             copy.SetUpNew();
             ASSERT_EQ(copy.As<IqvFdtStorageState>()->LoadFromPropertyBag(BagHolding(image).Get(), nullptr), S_OK);
         }},
    };
    const auto doesNotApply = [](const Bytes& image) {
        std::set<ULONG> ids;
        for (const StoredRecord& stored : StoredRecords(image))
            if (stored.flags & PARAM_INVALID) ids.insert(stored.id);
        return ids;
    };

    for (const BlockMode mode : {BlockMode::OutOfService, BlockMode::Auto}) {
        dtm.SetValue(par::TransducerActualMode, static_cast<BYTE>(mode));
        const Bytes image = dtm.Save();
        // The control mode is Position, since no image holds it.
        std::set<ULONG> expected = {par::DiscreteWriteButton};
        if (mode != BlockMode::OutOfService) expected.insert(par::ControlModeButton);
        DtmUnderTest plain;
        plain.SetUpStored(image);
        ASSERT_EQ(doesNotApply(plain.Save()), expected);

        const Bytes contrary = WithStoredFlags(image, [](ULONG, ULONG flags) { return flags ^ PARAM_INVALID; });
        for (const auto& [name, load] : ways) {
            SCOPED_TRACE(testing::Message() << name << ", mode " << int(mode));
            DtmUnderTest copy;
            load(copy, contrary);
            EXPECT_EQ(doesNotApply(copy.Save()), expected);
        }
    }
}

// What the set-up of a running instance let its user edit stays so through a load, whoever saved the image; and the
// relations that the load works out open nothing that the user's level keeps closed, though the image was saved out
// of service and unlocked.
TEST_F(Storage, ALoadLeavesARunningInstanceWhatItsUserMayEdit) {
    dtm.SetValue(par::TransducerActualMode, static_cast<BYTE>(BlockMode::OutOfService));
    const Bytes image = dtm.Save();
    const auto editable = [](const DtmUnderTest& instance) {
        std::vector<ULONG> editable;
        for (const ULONG id : {ULONG{par::Tag}, ULONG{par::KP}, ULONG{par::UserSet100}})
            if (instance.Flags(id) & PARAM_OFFLINE_WRITE) editable.push_back(id);
        return editable;
    };
    DtmUnderTest observer({.userLevel = L"observer"}), maintenance;
    for (DtmUnderTest* instance : {&observer, &maintenance}) {
        instance->SetUpNew();
        const auto storage = instance->As<IqvFdtStorageState>();
        ASSERT_EQ(storage->LoadFromStream(CreateMemoryStream(WithoutTrailer(image)).Get()), S_OK);
        ASSERT_EQ(instance->Value(par::TransducerActualMode), "UI1 1");
    }
    EXPECT_THAT(editable(observer), IsEmpty());
    EXPECT_THAT(editable(maintenance), testing::ElementsAre(par::Tag, par::KP, par::UserSet100));

    ASSERT_EQ(observer.As<IqvFdtStorageState>()->LoadFromPropertyBag(BagHolding(image).Get(), nullptr), S_OK);
    EXPECT_THAT(editable(observer), IsEmpty());
}

TEST_F(Storage, AnImageKeepsItsEmptyAndItsMissingTextsApart) {
    const Variant missing = static_cast<const wchar_t*>(nullptr);
    const Bytes stored = dtm.Save();
    const Bytes image = WithChannels(
        stored,
        {{L"AO", CLSID_MinimalChannel, L"", ArrayRecord(MakeVariantArray({L"", missing, L"AO", missing, 1L, true}))},
         {L"AI", CLSID_MinimalChannel, std::nullopt,
          ArrayRecord(MakeVariantArray({missing, L"", missing, L"", 2L, false}))}});
    const size_t channelsStateAndTrailer = image.size() - (stored.size() - 16);
    const std::string channels = ToAnsi(BytesToHexBSTR(std::span(image).last(channelsStateAndTrailer)));
    ASSERT_NE(channels.find("080000000000"), channels.npos) << "a missing text";
    other.SetUpStored(image);
    EXPECT_THAT(ToAnsi(BytesToHexBSTR(other.Save())), EndsWith(channels));
}

TEST_F(Storage, TheVersionTextSaysHowManyItemsARecordHas) {
    const ULONG flags = PARAM_OFFLINE_WRITE | PARAM_DEVICE_READ;
    const USHORT value = 77;
    const std::pair<const wchar_t*, Bytes> cases[] = {
        {L"{00000000-1234", Records({2L, 9999UL, L"unknown", flags, ULONG{par::KP}, value, flags, 0L, 0UL})},
        {L"{00000003-0000", Records({1L, ULONG{par::KP}, value, 1L, 2L, 3L, flags, {}, 0L, 0UL})}};
    for (const auto& [version, records] : cases) {
        Image image(dtm.Save());
        image.version.replace(0, wcslen(version), version);
        image.rest = records;
        DtmUnderTest copy;
        EXPECT_EQ(LoadInto(copy, image.Assembled()), S_OK) << version;
        EXPECT_EQ(copy.Value(par::KP), "UI2 77");
    }
}

TEST_F(Storage, AFailureOfAnyWriteFailsTheSaveAndKeepsTheChanges) {
    dtm.Save();
    dtm.SetValue(par::KP, 77L);
    for (const HRESULT whenFull : {STG_E_MEDIUMFULL, S_OK}) {
        for (int writes = 0;; ++writes) {
            const auto stream = Create<FillingStream>(writes, whenFull);
            const HRESULT result = dtm.As<IPersistStreamInit>()->Save(stream.Get(), TRUE);
            if (!stream->Overflowed()) break;
            ASSERT_EQ(result, FAILED(whenFull) ? whenFull : E_FAIL) << writes;
            ASSERT_TRUE(dtm.IsDirty()) << writes;
        }
        EXPECT_FALSE(dtm.IsDirty());
        dtm.SetValue(par::KP, 78L);
    }
}

TEST_F(Storage, AnEditStaysDirtyThroughMeasuringAndCopying) {
    dtm.Save();
    ASSERT_FALSE(dtm.IsDirty());
    dtm.SetValue(par::KP, 77L);
    ULARGE_INTEGER size;
    dtm.As<IPersistStreamInit>()->GetSizeMax(&size);
    EXPECT_TRUE(dtm.IsDirty());
    EXPECT_EQ(dtm.As<IPersistStreamInit>()->Save(CreateMemoryStream().Get(), FALSE), S_OK);
    EXPECT_TRUE(dtm.IsDirty());
}

TEST_F(Storage, ASaveByAnObserverLeavesTheTagWritableForOthers) {
    DtmUnderTest observer({.userLevel = L"observer"});
    observer.SetUpStored(dtm.Save());
    other.SetUpStored(observer.Save());
    const auto writable = [](const DtmUnderTest& instance) {
        Variant flags;
        instance.As<IqvFdtParameterInfo>()->GetInfo(Variant(par::Tag), Variant(PARINFO_FLAGS), flags.Receive());
        return (flags.ulVal & PARAM_OFFLINE_WRITE) != 0;
    };
    EXPECT_FALSE(writable(observer));
    EXPECT_TRUE(writable(other));
}

TEST_F(Storage, NestedChangesAskForOneSaveWhoseNewsReachesAnotherInstance) {
    other.SetUpStored(dtm.Save());
    dtm.frame->calls.clear();
    dtm.frame->onCall = [&](const FrameCall& call) {
        if (call.method == "SaveRequest") dtm.Save();
    };
    Bracket(true);
    dtm.SetValue(par::Tag, L"A&B");
    Bracket(true);
    dtm.SetValue(par::KP, 77L);
    Bracket(false);
    EXPECT_EQ(dtm.frame->CountOf("SaveRequest"), 0u);
    Bracket(false);
    EXPECT_EQ(dtm.frame->CountOf("SaveRequest"), 1u);
    EXPECT_FALSE(dtm.IsDirty());

    dtm.Save();  // nothing new to tell
    dtm.SetValue(par::KP, 78L);
    const auto news = [&] { return dtm.frame->CallsOf("OnParameterChanged"); };
    ASSERT_TRUE(Eventually(
        [&] { return !news().empty() && news().back().arguments[0].find(L"\"78\"") != std::wstring::npos; }));
    EXPECT_EQ(SelectNodes(LoadXmlString(news().back().arguments[0]), L"//Parameter").size(), 1u);
    EXPECT_EQ(other.As<IFdtEvents>()->OnParameterChanged(nullptr, Bstr(news().end()[-2].arguments[0])), S_OK);
    EXPECT_EQ(other.Value(par::Tag), "BSTR A&B");
    EXPECT_EQ(other.Value(par::KP), "UI2 77");
}

// Its news would reach the other instances that have the data set open, and undo their edits.
TEST_F(Storage, AnInstanceThatHasChangedNothingHasNoNewsWhenItStores) {
    dtm.SetValue(par::KP, 77L);
    const Bytes stored = dtm.Save();
    Image older(stored);
    older.rest = Records({1L, ULONG{par::KP}, USHORT{77}, ULONG{PARAM_OFFLINE_WRITE | PARAM_CHANGED}, {}, 0L, 0UL});

    for (const Bytes& image : {stored, older.Assembled()}) {
        DtmUnderTest copy;
        copy.SetUpStored(image);
        copy.Save();
        copy.SetValue(par::Tag, L"B");
        copy.Save();

        const auto news = [&] { return copy.frame->CallsOf("OnParameterChanged"); };
        ASSERT_TRUE(Eventually([&] { return !news().empty(); }));
        const auto changed = SelectNodes(LoadXmlString(news().front().arguments[0]), L"//Parameter/@id");
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(TextContentOf(changed[0]), std::to_wstring(par::Tag));
    }
}

TEST_F(Storage, AStoredChannelIsShownToTheFrameAndKeepsNoDtmAlive) {
    const std::wstring name = L"AO&1";
    const auto stream = CreateMemoryStream();
    for (const Variant count : {0L, 1L}) WriteVariantRecord(stream.Get(), count);
    WriteStringRecord(stream.Get(), name);
    WriteStringRecord(stream.Get(), GuidToBSTR(CLSID_MinimalChannel));
    WriteStringRecord(stream.Get(), std::nullopt);
    WriteVariantRecord(stream.Get(), Variant(ULONG{par::KP}));
    WriteArrayVariantRecord(stream.Get(), MakeVariantArray({3L, L"text", name, 1L, 2L, /*keep*/ true}));
    WriteVariantRecord(stream.Get(), Variant(0UL));
    WriteULong(stream.Get(), 0x0A00);
    Image image(dtm.Save());
    image.rest = ContentOf(stream.Get());
    other.SetUpStored(image.Assembled());

    other.As<IqvFdtDtmEvents>()->OnDtmEvent(Variant(DTMEVT_INIT_CHANNELS), {});
    EXPECT_EQ(other.frame->CountOf("SaveRequest"), 1u);
    const size_t emptyParameterBlock = 6;
    EXPECT_THAT(ToAnsi(BytesToHexBSTR(other.Save())),
                EndsWith(ToAnsi(BytesToHexBSTR(std::span(image.rest).subspan(emptyParameterBlock)))));
    Bstr text;
    other.As<IDtmParameter>()->GetParameters(nullptr, text.Receive());
    EXPECT_EQ(GetXmlValueBSTR(LoadXmlString(text.Text()), L"//DtmDevice/fdt:ChannelReferences/*/@idref"), name);

    ComPtr<IFdtChannelCollection> channels;
    ASSERT_EQ(other.As<IDtmChannel>()->GetChannels(&channels), S_OK);
    ComPtr<IFdtChannel> channel;
    Variant first = 1L;
    ASSERT_EQ(channels->get_Item(&first, &channel), S_OK);
    EXPECT_EQ(channel->GetChannelPath(text.Receive()), S_OK);
    EXPECT_EQ(text.Text(), L"FV-101/AO&1");
    other.Release();
    EXPECT_EQ(channel->GetChannelPath(text.Receive()), E_UNEXPECTED);

    auto abandoned = CreateByClassId<IPersistStreamInit>(CLSID__VK_FF);
    ASSERT_EQ(abandoned->Load(CreateMemoryStream(image.Assembled()).Get()), S_OK);
    EXPECT_EQ(abandoned.Detach()->Release(), 0u);
}

}  // namespace
