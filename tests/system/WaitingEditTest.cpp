// An edit that has not been applied, while its field is closed only for a moment: for want of a value that decides it,
// or with the whole page. The technician sees it in the "Device" window.

#include "interfaces/Notifications.h"
#include "parameters/ParameterIds.h"
#include "tests/system/PageFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kKP = 3040;

struct WaitingEdit;

// What closes the field for a moment, what comes while it is closed, and what opens it again.
struct Cause {
    const char* name;
    const wchar_t* page;
    int field;
    ULONG parameter;
    const wchar_t* typed;
    const char* written;  // on the bus, by the Apply after the field has opened
    void (*close)(WaitingEdit&);
    void (*open)(WaitingEdit&);
};

struct WaitingEdit : PageFixture, testing::WithParamInterface<Cause> {
    const Cause& cause = GetParam();

    // The field's text and marker, whether it can be edited, and whether the frame offers Apply.
    std::wstring Seen() const {
        return Text(cause.field) + L"|" + Marker(cause.field) + L"|" +
               (IsEnabled(cause.field) ? L"editable" : L"locked") + L"|" + (IsEnabled(kApply) ? L"Apply" : L"no Apply");
    }

    // The DTM tells the open controls of the parameter's state and device value, as it does after every read.
    void Tell() const {
        const auto controls = dtm.As<IqvFdtActiveXContainer>();
        for (const ULONG notification : {ULONG{AXN_STATE_CHANGED}, ULONG{AXN_DEVICE_VALUE_CHANGED}})
            controls->BroadcastNotification(Variant(notification), MakeVariantArray({cause.parameter, Variant()}));
    }

    // Another user locks the data set. Then a read of the actual mode brings out of service again, and the DTM tells
    // the page of the field, which it must not take for the DTM closing it.
    static void LockTheDataSet(WaitingEdit& test) {
        test.dtm.As<IFdtEvents>()->OnLockDataSet(Bstr(L"FV-101"), Bstr(L"somebody else"));
        ASSERT_TRUE(test.dtm.ReadFromDevice(par::TransducerActualMode));
        ASSERT_TRUE(test.dtm.ReadFromDevice(test.cause.parameter));
    }

    static void MakeTheDataSetEditable(WaitingEdit& test) {
        test.dtm.As<IqvFdtActiveXContainer>()->BroadcastNotification(Variant(ULONG{AXN_SET_DATASET_EDITABLE}),
                                                                     Variant(true));
    }

    // The cable is pulled, and the field's state changes while the DTM is offline.
    static void LoseTheLink(WaitingEdit& test) {
        test.dtm.channel->AbortLink();
        ASSERT_TRUE(test.dtm.Reaches(dsCOMMUNICATIONSET));
        ASSERT_TRUE(Eventually([&] { return !test.dtm.frame->userMessages.empty(); }));
        test.dtm.TakeMessages();
        test.Tell();
    }

    // As the technician does it.
    static void ConnectAgain(WaitingEdit& test) {
        test.dtm.Disconnect();
        test.dtm.Connect();
    }
};

TEST_P(WaitingEdit, StaysAsTypedUnwrittenAndUncountedUntilItsFieldOpens) {
    device.TakeOutOfService();
    OpenSettled(cause.page);
    ASSERT_TRUE(Eventually([&] { return IsEnabled(cause.field) && !Text(cause.field).empty(); }));
    Type(cause.field, cause.typed);
    const std::wstring typed = cause.typed;
    ASSERT_EQ(Seen(), typed + L"|*|editable|Apply");

    cause.close(*this);
    EXPECT_EQ(Seen(), typed + L"|*|locked|no Apply");
    Tell();
    EXPECT_EQ(Seen(), typed + L"|*|locked|no Apply");
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());

    cause.open(*this);
    ASSERT_TRUE(Eventually([&] { return IsEnabled(cause.field); }));
    EXPECT_EQ(Seen(), typed + L"|*|editable|Apply");
    dtm.TakeWrites();
    Click(kApply);
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_THAT(dtm.TakeWrites(), ElementsAre(cause.written));
    EXPECT_EQ(Seen(), typed + L"||editable|no Apply");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, WaitingEdit,
    testing::Values(Cause{"PageLockedByAnotherUser", L"Control Parameters", kKP, par::KP, L"120", "write 550.1=0078",
                          &WaitingEdit::LockTheDataSet, &WaitingEdit::MakeTheDataSetEditable},
                    Cause{"LostLink", L"Control Parameters", kKP, par::KP, L"120", "write 550.1=0078",
                          &WaitingEdit::LoseTheLink, &WaitingEdit::ConnectAgain}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
