#include "tests/common/DtmUnderTest.h"

#include <algorithm>
#include <chrono>

#include "parameters/ParameterFlags.h"
#include "platform/Scope.h"
#include "support/ListStore.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr wchar_t kUpdateLists[] = L"DYNAMIC_UPDATE";

}  // namespace

long DtmUnderTest::State() const {
    long state = 0;
    ThrowIfFailed(As<IqvFdtBaseDTM>()->GetDtmState(&state));
    return state;
}

std::string DtmUnderTest::Value(ULONG id) const {
    Variant value;
    ThrowIfFailed(As<IqvFdtParameterHandler4>()->GetParameterValue(Variant(id), value.Receive()));
    return Describe(value);
}

ULONG DtmUnderTest::Flags(ULONG id) const {
    Variant flags;
    ThrowIfFailed(As<IqvFdtParameterInfo>()->GetInfo(Variant(id), Variant(PARINFO_FLAGS), flags.Receive()));
    return VariantToULong(flags);
}

std::string DtmUnderTest::DeviceValue(ULONG id) const {
    Variant value;
    ThrowIfFailed(As<IqvFdtParameterInfo>()->GetInfo(Variant(id), Variant(PARINFO_DEVICE_VALUE), value.Receive()));
    return Describe(value);
}

void DtmUnderTest::SetValue(ULONG id, const Variant& value) const {
    ThrowIfFailed(As<IqvFdtParameterHandler4>()->SetParameterValue(Variant(id), value));
}

bool DtmUnderTest::ReadFromDevice(ULONG id) const {
    VARIANT_BOOL ok = VARIANT_FALSE;
    return SUCCEEDED(As<IqvFdtParameterHandler4>()->ReadDeviceParameterSync(Variant(id), &ok)) && ok;
}

bool DtmUnderTest::PostRead(ULONG id) const {
    VARIANT_BOOL sent = VARIANT_FALSE;
    return As<IqvFdtParameterHandler4>()->ReadDeviceParameter(Variant(id), &sent) == S_OK && sent;
}

bool DtmUnderTest::WriteToDevice(ULONG id, const Variant& value) const {
    VARIANT_BOOL ok = VARIANT_FALSE;
    return SUCCEEDED(As<IqvFdtParameterHandler4>()->WriteDeviceParameterSync(Variant(id), value, &ok)) && ok;
}

bool DtmUnderTest::AwaitAnswerTo(const std::string& request, DWORD withinMs) const {
    bool answered = false;
    const ScopedValue watched(channel->onAnswered, [&](const BusRequest& sent) { answered |= sent.Text() == request; });
    return Eventually([&] { return answered; }, withinMs);
}

bool DtmUnderTest::AwaitOwedAnswers() const {
    return Eventually([&] { return channel->AnswersOwed() == 0; });
}

bool DtmUnderTest::AwaitNoResponseReport(ULONG id, DWORD withinMs) const {
    const std::wstring report = L"Error on parameter ( " + std::to_wstring(id) + L" ): No response from the device!";
    return Eventually(
        [&] {
            return std::ranges::any_of(frame->ErrorMessages(),
                                       [&](const std::wstring& message) { return message.starts_with(report); });
        },
        withinMs);
}

std::wstring DtmUnderTest::AwaitResponse(const char* method, const std::wstring& invokeId) const {
    std::wstring response;
    EXPECT_TRUE(Eventually([&] {
        for (const FrameCall& call : frame->CallsOf(method))
            if (call.arguments[0] == invokeId) response = call.arguments[1];
        return !response.empty();
    })) << method
        << " " << ToAnsi(invokeId);
    return response;
}

std::set<std::string> DtmUnderTest::CyclicReads() const {
    const ListStore lists(As<IqvFDTParamList>());
    std::set<std::string> reads;
    if (!lists.Exists(kUpdateLists)) return reads;
    for (const CFdtVariant& list : lists.Children(kUpdateLists)) {
        for (const CFdtVariant& id : lists.Members(list)) {
            Variant address;
            ThrowIfFailed(As<IqvFdtParameterInfo>()->GetInfo(id, Variant(PARINFO_ADDRESS), address.Receive()));
            if (address.vt != VT_BSTR) continue;  // a value of the DTM's own
            const XmlDocument document = LoadXmlString(TextOf(address.bstrVal));
            const std::wstring subIndex = GetXmlValueBSTR(document, L"//FFFmsAddress/@subIndex");
            reads.insert("read " + ToAnsi(GetXmlValueBSTR(document, L"//FFFmsAddress/@index")) + "." +
                         (subIndex.empty() ? "0" : ToAnsi(subIndex)));
        }
    }
    return reads;
}

DtmUnderTest::ReadWatch::ReadWatch(const DtmUnderTest& dtm)
    : m_dtm(dtm),
      m_recorded(dtm.channel->onAnswer, [this](const BusRequest& request, auto) { m_read.insert(request.Text()); }) {}

bool DtmUnderTest::ReadWatch::Settle() const {
    return Eventually(
        [&] { return m_dtm.channel->AnswersOwed() == 0 && std::ranges::includes(m_read, m_dtm.CyclicReads()); });
}

std::vector<std::string> DtmUnderTest::TakeTraffic() const {
    std::vector<std::string> traffic = channel->Traffic();
    channel->log.clear();
    std::erase(traffic, "read 413.0");
    return traffic;
}

std::vector<std::string> DtmUnderTest::TakeWrites() const {
    std::vector<std::string> traffic = TakeTraffic();
    std::erase_if(traffic, [](const std::string& request) { return !request.starts_with("write"); });
    return traffic;
}

std::vector<std::wstring> DtmUnderTest::TakeMessages() const {
    std::vector<std::wstring> texts;
    for (const UserMessage& message : std::exchange(frame->userMessages, {})) texts.push_back(message.text);
    return texts;
}
