#include "interfaces/DtmEvents.h"
#include "parameters/ParameterIds.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/DtmUnderTest.h"

namespace {

using testing::ElementsAre;

constexpr wchar_t kMarkup[] = L"&<>\"'";

class AuditTrail : public testing::Test {
protected:
    AuditTrail() { dtm.SetUpNew(); }

    void Transaction(bool begin) {
        EXPECT_EQ(dtm.As<IqvFdtDtmEvents>()->OnDtmEvent(CFdtVariant(DTMEVT_AUDIT_TRANSACTION), CFdtVariant(begin)),
                  S_OK);
    }

    std::vector<std::string> AuditCalls() const {
        std::vector<std::string> methods;
        for (const FrameCall& call : dtm.frame->calls) {
            if (call.method.ends_with("Transaction") || call.method == "OnAuditTrailEvent")
                methods.push_back(call.method);
        }
        return methods;
    }

    std::wstring LastEvent(const wchar_t* query) const {
        const XmlDocument document = LoadXmlString(dtm.frame->CallsOf("OnAuditTrailEvent").back().arguments[0]);
        return GetXmlValueBSTROpt(RequireNode(document, L"FDT/AuditTrailEvent"), query).value_or(L"(none)");
    }

    DtmUnderTest dtm;
};

TEST_F(AuditTrail, OnlyAChangeInsideATransactionReachesTheFrame) {
    Transaction(false);
    dtm.SetValue(par::Tag, L"before");
    Transaction(true);
    Transaction(true);
    dtm.SetValue(par::Tag, kMarkup);
    Transaction(false);
    dtm.SetValue(par::Tag, L"after");

    ASSERT_THAT(AuditCalls(), ElementsAre("OnStartTransaction", "OnAuditTrailEvent", "OnEndTransaction"));
    EXPECT_EQ(LastEvent(L"AuditTrailVariableEvent/@fdt:name"), L"Tag (VT_BSTR)");
    EXPECT_EQ(LastEvent(L"*/ChangedFrom/AuditTrailVariable/@fdt:display"), L"before");
    EXPECT_EQ(LastEvent(L"*/ChangedTo/AuditTrailVariable/@fdt:display"), kMarkup);
}

TEST_F(AuditTrail, ATransactionThatTheFrameDeclinesStaysClosed) {
    dtm.frame->opensTransactions = false;
    Transaction(true);
    dtm.SetValue(par::Tag, L"unseen");
    Transaction(false);
    EXPECT_THAT(AuditCalls(), ElementsAre("OnStartTransaction"));
}

TEST_F(AuditTrail, StatusAndFunctionEventsCarryAnyText) {
    const auto trail = dtm.As<IqvFdtAuditTrail>();
    const Bstr markup(kMarkup);
    Transaction(true);

    ASSERT_EQ(trail->FunctionEvent(markup, markup), S_OK);
    EXPECT_EQ(LastEvent(L"@fdt:descriptor"), kMarkup);
    EXPECT_EQ(LastEvent(L"AuditTrailFunctionEvent/@fdt:display"), kMarkup);

    ASSERT_EQ(trail->DeviceStatusEvent(nullptr, CFdtVariant(1L), CFdtVariant(4L), markup, markup), S_OK);
    EXPECT_EQ(LastEvent(L"@fdt:descriptor"), L"(none)");
    EXPECT_EQ(LastEvent(L".//fdt:EnumeratorEntry[@index='4']/@name"), kMarkup);
    EXPECT_EQ(LastEvent(L".//fdt:EnumeratorEntry/@descriptor"), kMarkup);

    ASSERT_EQ(trail->DeviceStatusEvent(nullptr, CFdtVariant(2L), CFdtVariant(L"unused"), nullptr, nullptr), S_OK);
    EXPECT_EQ(trail->DeviceStatusEvent(nullptr, CFdtVariant(7L), CFdtVariant(), nullptr, nullptr), E_FAIL);
    EXPECT_EQ(LastEvent(L"AuditTrailDeviceStatusEvent/@fdt:statusFlag"), L"error");
    EXPECT_EQ(LastEvent(L".//fdt:EnumeratorEntry/@name"), L"(none)");
}

}  // namespace
