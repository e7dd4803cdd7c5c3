#include "dtm/documents/ItemInfo.h"
#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "parameters/PositionerValues.h"
#include "support/PackedRecords.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DtmUnderTest.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::wstring Request(const std::wstring& items) {
    return LR"(<FDT xmlns="x-schema:DTMItemListSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><List>)" +
           items + L"</List></FDT>";
}

std::wstring Selected(ULONG id) {
    return FormatBSTR(LR"(<DtmItemSelection fdt:id="%u"/>)", id);
}

std::wstring Item(ULONG id, const std::wstring& type, const wchar_t* value) {
    const bool text = type == L"ascii" || type == L"hexString";
    return FormatBSTR(
        LR"(<DtmItem fdt:id="%u"><TimeStamp fdt:time="t&amp;"/>)"
        LR"(<fdt:Variant dataType="%s"><%s="%s"/></fdt:Variant></DtmItem>)",
        id, type, text ? L"fdt:StringData string" : L"fdt:NumberData number", value);
}

// Each as "id quality value-or-error".
std::vector<std::string> Entries(const std::wstring& answer) {
    std::vector<std::string> entries;
    for (const XmlNode& item : SelectNodes(RequireNode(LoadXmlString(answer), L"FDT/DtmItemList"), L"DtmItem")) {
        const wchar_t* content = XmlNodeExists(item, L"ItemError") ? L"ItemError/*/@*" : L"fdt:Variant/*/@*";
        entries.push_back(ToAnsi(GetXmlValueBSTR(item, L"@fdt:id") + L" " +
                                 GetXmlValueBSTR(item, L"Quality/@qualityBits") + L" " +
                                 GetXmlValueBSTR(item, content)));
    }
    return entries;
}

// None of these may ever reach the parameter, whose range is 0 to 500.
const std::wstring kBadValuesForKP[] = {
    Item(par::KP, L"unsigned", L"501"), Item(par::KP, L"unsigned", L"65656"), Item(par::KP, L"int", L"-1"),
    Item(par::KP, L"unsigned", L""),    Item(par::KP, L"unsigned", L"abc"),   Item(par::KP, L"enumerator", L"1"),
    Item(par::KP, L"ascii", L""),       Item(par::KP, L"hexString", L"0078"),
};

class InstanceItems : public testing::Test {
protected:
    InstanceItems() { dtm.SetUpNew(); }

    std::wstring Write(const std::wstring& items) const {
        Bstr answer;
        EXPECT_EQ(access->Write(Bstr(Request(items)), answer.Receive()), S_OK);
        return answer.Text();
    }

    void SetInfo(ULONG id, ParameterMember member, const Variant& value) const {
        ThrowIfFailed(dtm.As<IqvFdtParameterInfo>()->SetInfo(Variant(id), Variant(member), value));
    }

    DtmUnderTest dtm;
    const ComPtr<IDtmSingleInstanceDataAccess> access = dtm.As<IDtmSingleInstanceDataAccess>();
    Bstr answer;
};

TEST_F(InstanceItems, TheListDescribesTheParametersThatAreMarkedAsItems) {
    ASSERT_EQ(access->GetItemList(answer.Receive()), S_OK);
    EXPECT_EQ(answer.Text(),
              L"<?xml version=\"1.0\"?>\n<FDT xmlns=\"x-schema:DTMItemListSchema.xml\" "
              L"xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">\n\t<DtmItemInfoList>\n\t</DtmItemInfoList>\n</FDT>\n");

    for (const ULONG id : {par::TestWord, par::Deadzone, par::KP})
        SetInfo(id, PARINFO_EXPORT_OPTIONS, static_cast<ULONG>(ItemAccess::Instance));
    SetInfo(par::Heartbeat, PARINFO_EXPORT_OPTIONS, static_cast<ULONG>(ItemAccess::Device));
    for (const auto member : {PARINFO_NAME, PARINFO_DESCRIPTOR, PARINFO_UNIT}) SetInfo(par::KP, member, L"&<>\"'");
    SetInfo(par::Deadzone, PARINFO_UNIT, ULONG{par::TestWord});
    SetInfo(par::TestWord, PARINFO_UNIT, ULONG{par::CurveType});
    const std::wstring units[] = {L"3;mm", L"5;inch"};
    SetInfo(par::CurveType, PARINFO_ENUMERATION, MakeTextArray(units));
    dtm.SetValue(par::CurveType, 5L);

    access->GetItemList(answer.Receive());
    const auto items = SelectNodes(LoadXmlString(answer.Text()), L"//DtmItemInfo");
    ASSERT_EQ(items.size(), 3u);
    const std::tuple<int, const wchar_t*, std::optional<std::wstring>> facts[] = {
        {0, L"@fdt:writeAccess", {}},
        {0, L"RangeDescriptions", {}},
        {0, L"UnitDescription/fdt:EnumeratorEntry[@index='1']/@name", L"inch"},
        {1, L"@fdt:dataType", L"float"},
        {1, L"UnitDescription/ItemReference/@fdt:idref", L"1002"},
        {2, L"@fdt:name", L"&<>\"'"},
        {2, L"@fdt:descriptor", L"&<>\"'"},
        {2, L"@fdt:writeAccess", L"1"},
        {2, L"ItemKind/@itemKind", L"others"},
        {2, L"UnitDescription/fdt:EnumeratorEntry/@name", L"&<>\"'"},
        {2, L".//UpperRangeDescription/fdt:NumberData/@number", L"500"}};
    for (const auto& [item, query, value] : facts) EXPECT_EQ(GetXmlValueBSTROpt(items[item], query), value) << query;
}

TEST_F(InstanceItems, AReadAnswersFromTheDataSet) {
    dtm.SetValue(par::Tag, L"&<>\"'");
    SetInfo(par::KP, PARINFO_FLAGS, ULONG{PARAM_DEVICE_READ | PARAM_RANGE_ERROR});
    dtm.SetValue(par::KP, 501L);
    const std::wstring odd = LR"(<DtmItemSelection/><DtmItemSelection fdt:id="&lt;&quot;"/>)";
    ASSERT_EQ(
        access->Read(Bstr(Request(Selected(par::Tag) + Selected(9999) + odd + Selected(par::KP))), answer.Receive()),
        S_OK);
    EXPECT_THAT(Entries(answer.Text()),
                ElementsAre("1 good &<>\"'", "9999 good invalidValue", "<\" good invalidValue", "1019 bad 501"));
}

TEST_F(InstanceItems, AWriteStoresOnlyWhatConvertsAndValidates) {
    SetInfo(par::KP, PARINFO_FLAGS, ULONG{PARAM_OFFLINE_WRITE});
    EXPECT_THAT(Entries(Write(Item(par::KP, L"int", L"120") + Item(par::TestWord, L"int", L"1") +
                              Item(9999, L"int", L"1") + LR"(<DtmItem fdt:id="1"/>)")),
                ElementsAre("1019 good 120", "1002 good invalidValue", "9999 bad invalidValue", "1 bad invalidValue"));
    for (const std::wstring& item : kBadValuesForKP)
        EXPECT_THAT(Entries(Write(item)), ElementsAre("1019 good invalidValue")) << item;
    EXPECT_EQ(dtm.Value(par::KP), "UI2 120");

    EXPECT_EQ(access->Write(Bstr(L"<FDT"), answer.Receive()), S_FALSE);
    dtm.Save();
    EXPECT_EQ(dtm.frame->CountOf("LockDataSet"), 1u);
    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), 1u);
}

TEST_F(InstanceItems, AValidValueThatReplacesOneOutOfRangeReadsAsGood) {
    dtm.SetValue(par::KP, 501L);
    SetInfo(par::KP, PARINFO_FLAGS, ULONG{PARAM_OFFLINE_WRITE | PARAM_DEVICE_READ | PARAM_RANGE_ERROR});
    Write(Item(par::KP, L"int", L"120"));
    access->Read(Bstr(Request(Selected(par::KP))), answer.Receive());
    EXPECT_THAT(Entries(answer.Text()), ElementsAre("1019 good 120"));
}

// Offline the stored values of the transducer block's mode and of the write lock stand in for the device's.
TEST_F(InstanceItems, TheStoredModeAndLockDecideWhetherTheConfigurationMayBeWritten) {
    const struct {
        BlockMode mode;
        WriteLock lock;
        const char* answer;
    } cases[] = {{BlockMode::OutOfService, WriteLock::Unlocked, "1019 good 120"},
                 {BlockMode::Manual, WriteLock::Unlocked, "1019 good invalidValue"},
                 {BlockMode::OutOfService, WriteLock::Locked, "1019 good invalidValue"}};
    for (const auto& [mode, lock, expected] : cases) {
        dtm.SetValue(par::TransducerActualMode, BYTE(mode));
        dtm.SetValue(par::WriteLockMirror, BYTE(lock));
        DtmUnderTest stored;
        stored.SetUpStored(dtm.Save());
        ASSERT_EQ(stored.As<IDtmSingleInstanceDataAccess>()->Write(Bstr(Request(Item(par::KP, L"int", L"120"))),
                                                                   answer.Receive()),
                  S_OK);
        EXPECT_THAT(Entries(answer.Text()), ElementsAre(expected)) << int(mode) << " " << int(lock);
    }
}

TEST_F(InstanceItems, AWriteWithoutTheLockAnswersNoLockWithTheRequestsTime) {
    const std::string before = dtm.Value(par::Tag);
    dtm.frame->grantsLock = false;
    const std::wstring refusal = Write(Item(par::Tag, L"ascii", L"other"));
    EXPECT_THAT(Entries(refusal), ElementsAre("1 bad noLock"));
    EXPECT_EQ(GetXmlValueBSTR(LoadXmlString(refusal), L"//TimeStamp/@fdt:time"), L"t&");
    EXPECT_EQ(dtm.Value(par::Tag), before);
}

TEST(Items, AnObserverHasNoAccess) {
    DtmUnderTest dtm({.userLevel = L"observer"});
    dtm.SetUpNew();
    dtm.Connect();
    const Bstr id(L"id"), selection(Request(Selected(par::KP))), items(Request(Item(par::KP, L"int", L"1")));
    Bstr answer;
    const auto instance = dtm.As<IDtmSingleInstanceDataAccess>();
    const auto device = dtm.As<IDtmSingleDeviceDataAccess>();
    VARIANT_BOOL ok;
    EXPECT_THAT((std::vector{instance->GetItemList(answer.Receive()), instance->Read(selection, answer.Receive()),
                             instance->Write(items, answer.Receive()), device->ItemListRequest(id),
                             device->ReadRequest(id, selection), device->WriteRequest(id, items),
                             device->CancelRequest(id, &ok)}),
                testing::Each(S_FALSE));
}

class DeviceItems : public testing::Test {
protected:
    DeviceItems() { dtm.SetUpNew(); }

    // Out of service, which this link has read: a write of what only out of service allows waits for that.
    void GoOnline() {
        dtm.channel->device.TakeOutOfService();
        dtm.Connect();
        ASSERT_TRUE(dtm.ReadFromDevice(par::TransducerActualMode));
    }

    std::wstring Response(const char* method, const std::wstring& invokeId) const {
        return dtm.AwaitResponse(method, invokeId);
    }

    std::vector<std::string> Read(const std::wstring& items) const {
        const std::wstring id = CreateGuidBSTR();
        EXPECT_EQ(access->ReadRequest(Bstr(id), Bstr(Request(items))), S_OK);
        return Entries(Response("OnReadResponse", id));
    }

    std::vector<std::string> Write(const std::wstring& items) const {
        const std::wstring id = CreateGuidBSTR();
        EXPECT_EQ(access->WriteRequest(Bstr(id), Bstr(Request(items))), S_OK);
        return Entries(Response("OnWriteResponse", id));
    }

    DtmUnderTest dtm;
    const ComPtr<IDtmSingleDeviceDataAccess> access = dtm.As<IDtmSingleDeviceDataAccess>();
};

TEST_F(DeviceItems, WithoutAChannelOnlyTheListCanBeAskedFor) {
    EXPECT_EQ(access->ReadRequest(Bstr(L"read"), Bstr(Request(Selected(par::KP)))), S_FALSE);
    EXPECT_EQ(access->ItemListRequest(nullptr), S_FALSE);
    EXPECT_EQ(access->ItemListRequest(Bstr(L"list")), S_OK);
    EXPECT_THAT(
        SelectNodes(RequireNode(LoadXmlString(Response("OnItemListResponse", L"list")), L"FDT/DtmItemInfoList"), L"*"),
        IsEmpty());
}

TEST_F(DeviceItems, AWriteGoesOutInTheParametersOwnTypeAndIsReadBack) {
    GoOnline();
    EXPECT_THAT(Write(Item(par::KP, L"unsigned", L"120") + Item(par::Deadzone, L"int", L"10")),
                ElementsAre("1019 good 120", "1017 good 10"));
    EXPECT_THAT(dtm.TakeTraffic(), testing::IsSupersetOf({"write 550.1=0078", "read 550.1", "write 551.0=41200000"}));

    for (const std::wstring& item : kBadValuesForKP)
        EXPECT_THAT(Write(item), ElementsAre("1019 bad invalidValue")) << item;
    EXPECT_THAT(Write(Item(par::TestWord, L"int", L"1")), ElementsAre("1002 bad invalidValue"));
    EXPECT_THAT(dtm.channel->Traffic("write"), IsEmpty());
}

TEST_F(DeviceItems, AFailedTransactionIsNeverGoodAndTheNextItemStillRuns) {
    GoOnline();
    dtm.SetValue(par::Tag, L"A&B");
    ASSERT_THAT(Write(Item(par::KP, L"int", L"120")), ElementsAre("1019 good 120"));
    for (const BusFault fault : {BusFault::ServiceError, BusFault::CommunicationError, BusFault::Declined}) {
        SCOPED_TRACE(static_cast<int>(fault));
        dtm.channel->FailNext("read 550.1", fault);
        EXPECT_THAT(Read(Selected(par::KP) + Selected(par::KP) + Selected(par::Tag) + Selected(9999)),
                    ElementsAre("1019 bad invalidValue", "1019 good 120", "1 good A&B", "9999 good invalidValue"));
        for (const char* step : {"write 550.1", "read 550.1"}) {
            dtm.channel->FailNext(step, fault);
            EXPECT_THAT(Write(Item(par::KP, L"int", L"120")), ElementsAre("1019 bad invalidValue")) << step;
        }
    }
}

TEST_F(DeviceItems, AnAnswerWithoutANumberIsNotPassedOffAsOne) {
    GoOnline();
    const std::wstring items = Selected(par::KP) + Selected(par::Deadzone);
    ASSERT_THAT(Read(items), testing::Each(testing::HasSubstr("good")));
    // Too short for the one, and not a number for the other.
    dtm.channel->tamper = [](const BusRequest& request, std::wstring& answer) {
        const size_t data = answer.find(L'"', answer.find(L"byteArray")) + 1;
        if (request.Text() == "read 550.1") answer.replace(data, 4, L"01");
        if (request.Text() == "read 551.0") answer.replace(data, 8, L"7FC00000");
    };
    EXPECT_THAT(Read(items), ElementsAre("1019 bad invalidValue", "1017 bad invalidValue"));
}

TEST_F(DeviceItems, EveryAcceptedRequestIsAnswered) {
    GoOnline();
    EXPECT_THAT(Read(L"<unclosed"), IsEmpty());
    EXPECT_THAT(Write(L"<unclosed"), IsEmpty());

    dtm.channel->FailNext("read 550.1", BusFault::Abort);
    EXPECT_THAT(Read(Selected(par::KP) + Selected(par::KP)),
                ElementsAre("1019 bad invalidValue", "1019 bad noConnection"));
    EXPECT_THAT(Read(Selected(par::KP)), ElementsAre(testing::StartsWith("1019 good"))) << "it connects again";

    // Accepted, cancelled, and overtaken by the release of the channel.
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(access->ReadRequest(Bstr(L"last"), Bstr(Request(Selected(par::KP)))), S_OK);
    access->CancelRequest(Bstr(L"last"), &ok);
    EXPECT_TRUE(ok);
    dtm.Disconnect();
    EXPECT_EQ(Entries(Response("OnReadResponse", L"last")).size(), 1u);

    const SqvFDT_InstanceDataRequest late(L"late", Request(Item(par::KP, L"int", L"1")));
    dtm.As<IqvSdaHandler>()->ExecuteWriteRequest(late.Pack());
    EXPECT_THAT(Entries(Response("OnWriteResponse", L"late")), ElementsAre("1019 bad noConnection"));
}

}  // namespace
