#include "tests/faults/Subject.h"

#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/xml/XmlQuery.h"

namespace {

// Beyond the DTM's own limit for going online.
constexpr DWORD kSettleLimitMs = 70000;

}  // namespace

std::vector<std::string> Differences(const ParameterValues& before, const ParameterValues& after) {
    std::vector<std::string> differences;
    for (const auto& [id, value] : before)
        if (after.at(id) != value) differences.push_back(std::to_string(id) + ": " + value + " -> " + after.at(id));
    return differences;
}

Subject::Subject() {
    channel->device.clock = [] { return 0; };
    channel->device.TakeOutOfService();
}

Subject::~Subject() {
    channel->faultOf = nullptr;
    channel->tamper = nullptr;
    EXPECT_EQ(Attempt([this] { PullCable(); }), S_OK);
}

void Subject::AdvanceTo(DtmState state) {
    const auto due = [&](DtmState from) { return from < state && State() == from; };
    if (due(dsCREATED)) InitNewDataSet();
    if (due(dsINIT_NEW) || due(dsLOADED)) SetEnvironment();
    if (due(dsENVIRONMENT_SET)) InitDeviceType();
    if (due(dsINITIALIZED)) Configure();
    if (due(dsCOMMUNICATIONSET)) ReleaseCommunication();
    if (!due(dsCONFIGURED)) return;
    Connect();
    // A write of a setting waits for the mode to be read on this link, as a page or an upload reads it.
    ReadFromDevice(par::TransducerActualMode);
}

void Subject::PullCable() {
    if (State() < dsCOMMUNICATIONSET) return;
    channel->AbortLink();
    EXPECT_TRUE(Reaches(dsCOMMUNICATIONSET));
    ReleaseCommunication();
}

bool Subject::Settles() const {
    return Eventually([this] { return State() != dsGOINGONLINE && State() != dsGOINGOFFLINE; }, kSettleLimitMs);
}

ParameterValues Subject::Values() const {
    const auto parameters = As<IqvFdtParameterInfo>();
    Variant count, id;
    ThrowIfFailed(parameters->GetParameterCount(count.Receive()));
    ParameterValues values;
    for (ULONG position = 0; position < count.ulVal; ++position) {
        ThrowIfFailed(parameters->GetParameterId(Variant(position), id.Receive()));
        values[id.ulVal] = Value(id.ulVal);
    }
    values.erase(par::AOModeMirror);
    return values;
}

ParameterValues Subject::StoredValues() const {
    ParameterValues values = Values();
    std::erase_if(values, [parameters = As<IqvFdtParameterInfo>()](const auto& entry) {
        Variant persistent;
        ThrowIfFailed(parameters->GetInfo(Variant(entry.first), Variant(PARINFO_PERSISTENT), persistent.Receive()));
        return !persistent.boolVal;
    });
    return values;
}

std::wstring Subject::ReadItems(const std::wstring& selection) const {
    return RequestItems(&IDtmSingleDeviceDataAccess::ReadRequest, selection, "OnReadResponse");
}

std::wstring Subject::WriteItems(const std::wstring& items) const {
    return RequestItems(&IDtmSingleDeviceDataAccess::WriteRequest, items, "OnWriteResponse");
}

std::wstring Subject::RequestItems(ItemRequest request, const std::wstring& document, std::string_view response) const {
    const size_t earlier = frame->CountOf(response);
    if ((As<IDtmSingleDeviceDataAccess>().Get()->*request)(Bstr(CreateGuidBSTR()), Bstr(document)) != S_OK) return {};
    if (!Eventually([&] { return frame->CountOf(response) > earlier; })) Throw(HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    return frame->CallsOf(response).back().arguments[1];
}

std::wstring ItemListDocument(const std::wstring& elements) {
    return LR"(<?xml version="1.0"?><FDT xmlns="x-schema:DTMItemListSchema.xml" )"
           LR"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><List>)" +
           elements + L"</List></FDT>";
}

std::wstring ItemSelection(ULONG id) {
    return FormatBSTR(LR"(<DtmItemSelection fdt:id="%u"/>)", id);
}

std::wstring NumberItem(ULONG id, const wchar_t* type, const wchar_t* number) {
    return FormatBSTR(
        LR"(<DtmItem fdt:id="%u"><TimeStamp fdt:time="2024-05-06T07:08:09"/>)"
        LR"(<fdt:Variant dataType="%s"><fdt:NumberData number="%s"/></fdt:Variant></DtmItem>)",
        id, type, number);
}

bool HasGoodItem(const std::wstring& answer) {
    if (answer.empty()) return false;
    const XmlDocument document = LoadXmlString(answer);
    EXPECT_TRUE(document) << "the answer does not parse: " << ToAnsi(answer);
    return std::ranges::any_of(SelectNodes(document, L"//DtmItem"), [](const XmlNode& item) {
        return !XmlNodeExists(item, L"ItemError") && GetXmlValueBSTR(item, L"Quality/@qualityBits") != L"bad";
    });
}
