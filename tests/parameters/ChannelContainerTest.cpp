#include "host/FrameContainer.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "parameters/channels/qvFDT_ChannelContainerImpl.h"
#include "platform/ComServer.h"
#include "support/StreamRecords.h"
#include "support/xml/XmlQuery.h"
#include "tests/parameters/ModelFixture.h"

namespace {

using testing::ElementsAre;

constexpr wchar_t kOwnClass[] = L"0E0C7A51-6B1D-4C3A-9F0B-5D2E8A7C4410";
constexpr wchar_t kUnregisteredClass[] = L"0E0C7A51-6B1D-4C3A-9F0B-5D2E8A7C4411";
// A channel class that is registered, but that the DTM does not offer.
constexpr wchar_t kForeignClass[] = L"0E0C7A51-6B1D-4C3A-9F0B-5D2E8A7C4412";

// A channel of a class of its own, which stores its parameter text.
class OwnChannel : public ComObject,
                   public Dual<IFdtChannel>,
                   public Dual<IqvFdtChannel>,
                   public Dual<IqvFdtChannelModule>,
                   public Dual<IqvFdtChannelParameterText>,
                   public IPersistStreamInit {
public:
    using Interfaces =
        InterfaceTable<IFdtChannel, IqvFdtChannel, IqvFdtChannelModule, IqvFdtChannelParameterText, IPersistStreamInit>;

    std::vector<std::string> calls;
    std::wstring text;
    bool ready = true;
    bool dirty = true;
    HRESULT health = S_OK;
    long moduleIndex = -1;

    STDMETHODIMP GetChannelPath(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetChannelParameters(BSTR, BSTR, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetChannelParameters(BSTR, BSTR, BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }

    STDMETHODIMP QueryConnections(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDtm(IUnknown*) override { return Note("dtm"); }
    STDMETHODIMP SetFrame(IUnknown*) override { return Note("frame"); }
    STDMETHODIMP SetName(BSTR name) override { return Note(ToAnsi(name)); }
    STDMETHODIMP IsReady(VARIANT_BOOL* answer) override { return *answer = ToVariantBool(ready), S_OK; }
    STDMETHODIMP Check() override { return health; }
    STDMETHODIMP Notify(VARIANT id, VARIANT value) override { return Note(Describe(id) + ": " + Describe(value)); }
    STDMETHODIMP Notify2(VARIANT id, VARIANT) override { return Note(Describe(id)); }

    STDMETHODIMP SetData(BSTR data, VARIANT value) override { return Note(ToAnsi(data) + " " + Describe(value)); }
    STDMETHODIMP GetModuleIndex(long* index) override { return *index = moduleIndex, S_OK; }
    STDMETHODIMP GetParameterText(BSTR* answer) override { return *answer = Bstr(text).Detach(), S_OK; }
    STDMETHODIMP SetParameterText(BSTR given) override { return text = given, S_OK; }

    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsDirty() override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP InitNew() override { return S_OK; }
    STDMETHODIMP Load(IStream* stream) override {
        return Attempt([&] { text = ReadStringRecord(stream).value(); });
    }
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override {
        dirty = dirty && !clearDirty;
        return FAILED(health) ? health : Attempt([&] { WriteStringRecord(stream, text); });
    }

private:
    HRESULT Note(std::string call) { return calls.push_back(std::move(call)), S_OK; }
};

class ChannelDtm : public ModelDtm, public CqvFDT_ChannelContainerImpl {
public:
    using Interfaces = InterfaceTable<ModelDtm::Interfaces, CqvFDT_ChannelContainerImpl::Interfaces>;

    const Object<FrameContainer> frame = Create<FrameContainer>();
    bool buildsChannels = true;

    OwnChannel& Add(const wchar_t* name) {
        VARIANT_BOOL ok = VARIANT_FALSE;
        ThrowIfFailed(AddChannelByName(Bstr(name), Bstr(kOwnClass), &ok));
        EXPECT_TRUE(ok);
        return Own(name);
    }
    ComPtr<IFdtChannelCollection> Collection() {
        ComPtr<IFdtChannelCollection> collection;
        ThrowIfFailed(GetChannels(&collection));
        return collection;
    }
    ComPtr<IFdtChannel> Channel(Variant key) {
        ComPtr<IFdtChannel> channel;
        ThrowIfFailed(Collection()->get_Item(&key, &channel));
        return channel;
    }
    OwnChannel& Own(const wchar_t* name) { return static_cast<OwnChannel&>(*Channel(name).Get()); }
    std::vector<std::wstring> Names() {
        Bstr references;
        ThrowIfFailed(GetChannelReferencesDocument(references.Receive()));
        std::vector<std::wstring> names;
        for (const auto& name :
             SelectNodes(LoadXmlString(L"<a xmlns:fdt='f'>" + references.Text() + L"</a>"), L"//@idref"))
            names.push_back(TextContentOf(name));
        return names;
    }

private:
    ComPtr<IUnknown> ChannelFrame() const override { return frame->KeepAlive(); }
    // Also one that is not registered.
    std::vector<CLSID> ChannelClasses() const override {
        return {CLSID_MinimalChannel, ParseClassId(kOwnClass), CLSID_ChannelCollection,
                ParseClassId(kUnregisteredClass)};
    }
    bool HasProtocolBuilder(const std::wstring&) const override { return buildsChannels; }
};

class Channels : public testing::Test {
protected:
    Channels() {
        for (const auto& each : {dtm, other}) ThrowIfFailed(each->CreateChannelCollection(&ok));
    }

    std::vector<BYTE> Saved() {
        const auto stream = CreateMemoryStream();
        ThrowIfFailed(dtm->SaveChannels(stream.Get(), &ok));
        return ContentOf(stream.Get());
    }

    const RegisteredClass own{ParseClassId(kOwnClass), Creator<OwnChannel>};
    const RegisteredClass foreign{ParseClassId(kForeignClass), Creator<OwnChannel>};
    const Object<ChannelDtm> dtm = Create<ChannelDtm>();
    const Object<ChannelDtm> other = Create<ChannelDtm>();
    const std::wstring minimal = L"Channel_" + dtm->GetResolvedParameterInfo(par::Heartbeat).m_bsStrId;
    VARIANT_BOOL ok = VARIANT_FALSE;
};

TEST_F(Channels, AChannelIsRegisteredAsSoonAsTheDtmIsInitialised) {
    dtm->state = dsLOADED;
    dtm->AddChannelByName(Bstr(L"early"), Bstr(kOwnClass), &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(dtm->Collection());

    dtm->state = dsCONFIGURED;
    EXPECT_THAT(dtm->Add(L"late").calls, ElementsAre("dtm", "frame", "late", "UI4 9984: I4 1033"));
    EXPECT_THAT(dtm->Own(L"early").calls, ElementsAre());
    dtm->RegisterChannelObjects(&ok);
    EXPECT_THAT(dtm->Own(L"early").calls, ElementsAre("dtm", "frame", "early", "UI4 9984: I4 1033"));
}

TEST_F(Channels, ARefusedAdditionOrRemovalChangesNothing) {
    dtm->Add(L"a");
    const std::tuple<const wchar_t*, std::wstring, HRESULT> additions[] = {
        {L"a", kOwnClass, S_OK},
        {L"b", L"no class", CO_E_CLASSSTRING},
        {L"b", kUnregisteredClass, REGDB_E_CLASSNOTREG},
        {L"b", GuidToBSTR(CLSID_ChannelCollection), E_FAIL},
        {L"b", GuidToBSTR(CLSID_MinimalChannel), E_UNEXPECTED},
        {L"b", kForeignClass, E_INVALIDARG}};
    for (const auto& [name, classId, result] : additions) {
        EXPECT_EQ(dtm->AddChannelByName(Bstr(name), Bstr(classId), &ok), result) << classId;
        EXPECT_FALSE(ok);
    }

    dtm->BuildChannelName(par::Heartbeat);
    dtm->frame->children[L"system tag/a"] = {L"child"};
    for (const std::wstring& name : {std::wstring(L"a"), minimal, std::wstring(L"b")}) {
        EXPECT_EQ(dtm->RemoveChannel(Bstr(name), &ok), S_OK);
        EXPECT_FALSE(ok) << name;
    }
    EXPECT_THAT(dtm->Names(), ElementsAre(L"a", minimal));

    dtm->frame->children.clear();
    dtm->RemoveChannel(Bstr(L"a"), &ok);
    EXPECT_THAT(dtm->Names(), ElementsAre(minimal));
    EXPECT_EQ(THROWN_BY(dtm->Channel(L"a")), E_INVALIDARG);
}

TEST_F(Channels, NoObjectIsMadeOfAClassThatTheDtmDoesNotOffer) {
    const auto entry = [](const wchar_t* name, const wchar_t* classId) {
        return ChannelEntry{
            .name = name, .classId = ParseClassId(classId), .object = Create<OwnChannel>()->KeepAlive()};
    };
    const auto block = CreateMemoryStream();
    ChannelSet::Write(block.Get(), {entry(L"mine", kOwnClass), entry(L"theirs", kForeignClass)}, /*clearDirty=*/true);
    other->Add(L"earlier");
    const int made = own.Creations();
    EXPECT_EQ(other->LoadChannels(CreateMemoryStream(ContentOf(block.Get())).Get(), &ok), E_INVALIDARG);
    EXPECT_FALSE(ok);
    EXPECT_EQ(own.Creations(), made) << "nothing is made before the whole list has been checked";
    EXPECT_THAT(other->Names(), ElementsAre(L"earlier"));

    EXPECT_EQ(dtm->AddChannelByName(Bstr(L"theirs"), Bstr(kForeignClass), &ok), E_INVALIDARG);
    const std::wstring document =
        L"<ChannelCollection><Channel name='theirs' clsid='" + std::wstring(kForeignClass) + L"'/></ChannelCollection>";
    EXPECT_EQ(dtm->ReadChannelCollection(Bstr(document)), S_OK);
    EXPECT_THAT(dtm->Names(), ElementsAre());
    EXPECT_EQ(foreign.Creations(), 0);
}

TEST_F(Channels, TheFrameReachesThemByPositionAndByEnumeration) {
    dtm->Add(L"a");
    dtm->Add(L"b");
    EXPECT_EQ(dtm->Channel(2L).Get(), dtm->Channel(L"b").Get());
    for (const long outside : {0L, 3L}) EXPECT_EQ(THROWN_BY(dtm->Channel(outside)), E_INVALIDARG);

    ComPtr<IUnknown> enumerator;
    ASSERT_EQ(dtm->Collection()->get_NewEnum(&enumerator), S_OK);
    Variant elements[3];
    ULONG fetched = 0;
    EXPECT_EQ(Require<IEnumVARIANT>(enumerator)->Next(3, elements, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(elements[1].vt, VT_DISPATCH);
    EXPECT_EQ(Query<IFdtChannel>(elements[1].pdispVal).Get(), dtm->Channel(L"b").Get());
}

TEST_F(Channels, OneSoundChannelPassesTheProbeAndOneBusyChannelStopsTheRelease) {
    EXPECT_EQ(dtm->ProbeChannelCollection(), S_OK);
    dtm->Add(L"broken").health = E_ABORT;
    EXPECT_EQ(dtm->ProbeChannelCollection(), E_FAIL);
    OwnChannel& sound = dtm->Add(L"sound");
    EXPECT_EQ(dtm->ProbeChannelCollection(), S_OK);
    EXPECT_EQ(sound.calls.back(), "UI4 9986");

    sound.ready = false;
    EXPECT_EQ(dtm->ReleaseChannelsIfReady(&ok), E_UNEXPECTED);
    sound.ready = true;
    EXPECT_EQ(dtm->ReleaseChannelsIfReady(&ok), S_OK);
    EXPECT_EQ(THROWN_BY(dtm->Collection()), E_UNEXPECTED);
}

TEST_F(Channels, ALoadReplacesTheChannelsOnlyWhenTheWholeBlockIsThere) {
    dtm->Add(L"own").text = L"kept";
    dtm->BuildChannelName(par::Heartbeat);
    ULONG size = 0;
    dtm->GetChannelsSize(&size);
    EXPECT_TRUE(dtm->Own(L"own").dirty);
    const auto block = Saved();
    EXPECT_EQ(block.size(), size);
    EXPECT_FALSE(dtm->Own(L"own").dirty);

    other->Add(L"earlier");
    for (size_t length = 0; length < block.size(); ++length)
        ASSERT_TRUE(FAILED(other->LoadChannels(CreateMemoryStream(std::span(block).first(length)).Get(), &ok)));
    EXPECT_THAT(other->Names(), ElementsAre(L"earlier"));

    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(other->LoadChannels(CreateMemoryStream(block).Get(), &ok), S_OK);
        EXPECT_THAT(other->Names(), ElementsAre(L"own", minimal));
        EXPECT_EQ(other->Own(L"own").text, L"kept");
        Bstr path;
        EXPECT_EQ(other->Channel(minimal)->GetChannelPath(path.Receive()), S_OK);
        EXPECT_EQ(path.Text(), L"system tag/" + minimal);
    }

    dtm->Own(L"own").health = STG_E_MEDIUMFULL;
    EXPECT_EQ(THROWN_BY(Saved()), STG_E_MEDIUMFULL);
    EXPECT_FALSE(ok);
}

TEST_F(Channels, OnlyAStoredChannelThatHasDataIsHandedIt) {
    const auto entry = [](const wchar_t* name, std::optional<std::wstring> data, ULONG value) {
        return ChannelEntry{name, ParseClassId(kOwnClass), data, value, Create<OwnChannel>()->KeepAlive()};
    };
    const auto block = CreateMemoryStream();
    ChannelSet::Write(block.Get(), {entry(L"module", L"slot", 3), entry(L"plain", {}, 0)}, /*clearDirty=*/true);
    ASSERT_EQ(dtm->LoadChannels(CreateMemoryStream(ContentOf(block.Get())).Get(), &ok), S_OK);
    ASSERT_EQ(dtm->RegisterChannelObjects(&ok), S_OK);
    EXPECT_THAT(dtm->Own(L"module").calls, ElementsAre("dtm", "frame", "module", "UI4 9984: I4 1033", "slot UI4 3"));
    EXPECT_THAT(dtm->Own(L"plain").calls, ElementsAre("dtm", "frame", "plain", "UI4 9984: I4 1033"));
}

TEST_F(Channels, TheChangeDocumentBringsAnotherInstanceInStep) {
    const wchar_t* const awkward = L"a&<\"']";
    dtm->Add(awkward).text = L"<PARAMETERS x=\"new\"/>";
    dtm->Add(L"shared").text = L"<PARAMETERS x=\"ignored\"/>";
    for (const wchar_t* name : {L"shared", L"gone", L"in use"}) other->Add(name);
    other->frame->children[L"system tag/in use"] = {L"child"};
    other->SetPersistFlag(VARIANT_FALSE);

    Bstr text;
    dtm->WriteChannelCollection(text.Receive());
    EXPECT_EQ(other->ReadChannelCollection(text), S_OK);
    EXPECT_THAT(other->Names(), ElementsAre(L"shared", L"in use", awkward));
    EXPECT_EQ(GetXmlValueBSTR(LoadXmlString(other->Own(awkward).text), L"PARAMETERS/@x"), L"new");
    EXPECT_EQ(other->Own(L"shared").text, L"");

    other->WriteChannelCollection(text.Receive());
    EXPECT_EQ(text.Text(), L"") << "what came from another instance is not sent back";
}

TEST_F(Channels, AMinimalChannelSpeaksForItsParameterUntilItIsPurged) {
    dtm->buildsChannels = false;
    dtm->BuildChannelName(par::Heartbeat);
    dtm->buildsChannels = true;
    dtm->BuildChannelName(par::KP);  // no process variable
    EXPECT_THAT(dtm->Names(), ElementsAre());

    dtm->BuildChannelName(par::Heartbeat);
    const auto channel = dtm->Channel(minimal);
    const auto attribute = [&](const wchar_t* query) {
        Bstr document;
        ThrowIfFailed(channel->GetChannelParameters(nullptr, nullptr, document.Receive()));
        return GetXmlValueBSTR(RequireNode(LoadXmlString(document.Text()), L"FDT/FDTBasicChannel"), query);
    };
    dtm->SetMember(par::Heartbeat, PARINFO_NAME, L"A&<\"");
    EXPECT_EQ(attribute(L"@fdt:tag"), L"A&<\"");
    EXPECT_EQ(attribute(L"@fdt:id"), minimal);
    dtm->RemoveParameter(par::Heartbeat);
    EXPECT_EQ(attribute(L"@fdt:tag"), L"no name");

    dtm->InitChannels();
    EXPECT_THAT(dtm->Names(), ElementsAre());
    EXPECT_EQ(THROWN_BY(attribute(L"@fdt:id")), E_UNEXPECTED);
}

TEST_F(Channels, AParameterThatIsMappedTwiceGetsNumberedChannels) {
    dtm->SetMember(par::Heartbeat, PARINFO_STRING_ID, L"Twice");
    dtm->SetMember(par::TestWord, PARINFO_STRING_ID, L"Once");
    ParInfo mapping;
    mapping.m_lId = 170;
    mapping.m_vtDataType = VT_BSTR;
    mapping.m_vValue =
        LR"(<PdoList><Pdo><ParamRef stringId="Twice" index="1"/><ParamRef stringId="Once" index="2"/>)"
        LR"(</Pdo><Pdo><ParamRef stringId="Twice" index="3"/></Pdo></PdoList>)";
    dtm->AddParameter(mapping);
    dtm->MapProcessDataChannels();
    EXPECT_THAT(dtm->Names(),
                ElementsAre(L"Channel_Twice_MappingIndex_0", L"Channel_Twice_MappingIndex_1", L"Channel_Once"));
}

TEST_F(Channels, ThoseOfAModuleGoIntoTheTopology) {
    dtm->Add(L"second").moduleIndex = 2;
    dtm->Add(L"loose");
    dtm->Add(L"first").moduleIndex = 1;
    dtm->Add(L"also first").moduleIndex = 1;
    const auto [references, topology] = dtm->GetChannelReferences();
    EXPECT_EQ(references,
              LR"(<fdt:ChannelReferences> <fdt:ChannelReference idref = "loose" /> </fdt:ChannelReferences>)");
    const auto modules = SelectNodes(LoadXmlString(L"<a xmlns:fdt='f'>" + topology + L"</a>"), L"//Module");
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(GetXmlValueI4(modules[0], L"@slot"), 1);
    EXPECT_EQ(SelectNodes(modules[0], L".//fdt:ChannelReference").size(), 2u);
}

}  // namespace
