// What becomes of an edit that has not been applied when its field closes or its window goes, as the technician sees
// it in the "Device" window.

#include "host/PositionerObjects.h"
#include "tests/system/PageFixture.h"
#include "ui/ControlIds.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr int kFactoryReset = 3046;

// A setting, and the button that closes and opens it again.
struct Setting {
    const char* name;
    const wchar_t* page;
    int field;
    const wchar_t* typed;  // null for a list: another of its items is chosen
    int toggle;
    const wchar_t* togglePage = nullptr;  // null for the setting's own page
    bool discreteControl = false;         // at the start
};

// What only out of service opens, each with its page's own "Toggle mode"; and what the control mode opens.
constexpr Setting kSettings[] = {
    {"KD", L"Control Parameters", 3056, L"33", 3048},
    {"PvZero", L"Setup", 3019, L"77", 3044},
    {"UserSet10", L"User Characterisation", 3033, L"12", 3034},
    {"StartPosition", L"Partial Stroke Test", 3018, L"42", 3024},
    {"AnalogTargetMode", L"Position Control", 3036, nullptr, 3053, L"Control Mode"},
    {"DiscreteTargetMode", L"Discrete Control", 3011, nullptr, 3053, L"Control Mode", true},
};

// What closes the field: its toggle, or a factory reset by a device that keeps its link, after which the mode is not
// known.
enum class Lock { Toggle, Reset };

struct LockedEdit : PageFixture, testing::WithParamInterface<std::tuple<Setting, Lock>> {
    const Setting& setting = std::get<0>(GetParam());
    const Lock lock = std::get<1>(GetParam());

    // The field's text and marker, whether it can be edited, and whether the frame offers Apply.
    std::wstring Seen() const {
        return Text(setting.field) + L"|" + Marker(setting.field) + L"|" +
               (IsEnabled(setting.field) ? L"editable" : L"locked") + L"|" +
               (IsEnabled(kApply) ? L"Apply" : L"no Apply");
    }

    // As the technician would: in the field, or by another item of the list.
    std::wstring Edit() const {
        if (setting.typed) {
            Type(setting.field, setting.typed);
            return setting.typed;
        }
        const std::vector<std::wstring> items = Choices(setting.field);
        const auto other =
            std::ranges::find_if(items, [&](const std::wstring& item) { return item != Text(setting.field); });
        EXPECT_NE(other, items.end());
        Choose(setting.field, *other);
        return *other;
    }

    void Toggle() {
        if (setting.togglePage) ChoosePage(setting.togglePage);
        Click(setting.toggle);
        EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
        ChoosePage(setting.page);
    }

    void FactoryReset() {
        ChoosePage(L"Master Reset");
        Answer(L"buttonOk");
        Click(kFactoryReset);
        EXPECT_THAT(dtm.TakeMessages(), ElementsAre(HasSubstr(L"Factory Defaults")));
        ChoosePage(setting.page);
    }
};

TEST_P(LockedEdit, IsDroppedAndLeavesNothingToApply) {
    device.keepsLinkOnRestart = true;
    device.TakeOutOfService();
    if (setting.discreteControl) device.Set({od::ControlMode, 1}, "01");
    OpenSettled(setting.page);
    ASSERT_TRUE(Eventually([&] { return IsEnabled(setting.field) && !Text(setting.field).empty(); }));
    const std::wstring shown = Text(setting.field);
    const std::wstring unedited = Seen();
    ASSERT_EQ(unedited, shown + L"||editable|no Apply");

    ASSERT_EQ(Seen(), Edit() + L"|*|editable|Apply");

    if (lock == Lock::Toggle) {
        Toggle();
        EXPECT_EQ(Seen(), shown + L"||locked|no Apply");
        Toggle();
        ASSERT_TRUE(IsEnabled(setting.field));
        EXPECT_EQ(Seen(), unedited);
    } else {
        // The lock and the control mode are not known after the reset, and keep the field locked until they are read
        // again. The value is unread, unless a read of the page's has brought it back by now.
        FactoryReset();
        EXPECT_THAT(Seen(), testing::AnyOf(std::wstring(L"|?|locked|no Apply"), shown + L"||locked|no Apply"));
    }
    // The modes' and the reset's writes only.
    EXPECT_THAT(dtm.TakeWrites(),
                testing::Each(testing::AnyOf(testing::StartsWith("write 417.1"), testing::StartsWith("write 492.1"),
                                             testing::StartsWith("write 555.1"), testing::StartsWith("write 529.0"))));

    // Nor does closing ask about an edit.
    Click(IDCANCEL);
    EXPECT_TRUE(Closes());
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
}

std::string NameOf(const testing::TestParamInfo<std::tuple<Setting, Lock>>& test) {
    return std::string(std::get<0>(test.param).name) +
           (std::get<1>(test.param) == Lock::Toggle ? "AfterAToggle" : "AfterAReset");
}

INSTANTIATE_TEST_SUITE_P(Pages, LockedEdit,
                         testing::Combine(testing::ValuesIn(kSettings), testing::Values(Lock::Toggle, Lock::Reset)),
                         NameOf);

// The frame application takes the window down and puts it up again: what was typed has gone, and Apply says so once.
using LostEdit = PageFixture;

TEST_F(LostEdit, WithTheWindowIsOwnedUpToOnceAndThenLeavesNothingToApply) {
    constexpr int kKP = 3040;
    device.TakeOutOfService();
    OpenSettled(L"Control Parameters");
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kKP) && Text(kKP) == L"50"; }));
    Type(kKP, L"120");
    const auto control = Require<IOleObject>(window->Control());
    ASSERT_EQ(Require<IOleInPlaceObject>(control)->InPlaceDeactivate(), S_OK);
    ASSERT_EQ(control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    m_frame = window->ControlWindow();
    ASSERT_TRUE(Eventually([&] { return Page() && Text(kKP) == L"50" && IsEnabled(kApply); }));

    Click(kApply);
    EXPECT_THAT(dtm.TakeMessages(), ElementsAre(L"The value of \"KP\" was not written."));
    EXPECT_FALSE(IsEnabled(kApply));
    Click(IDCANCEL);
    EXPECT_TRUE(Closes());
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
}

// The DTM forgets what a reset took, and the page hears of that before the field under the edit closes: the edit went
// with the reset, and there is nothing to ask about or to apply.
using EditAtAReset = PageFixture;

TEST_F(EditAtAReset, GoesWithTheResetEvenWhenTheForgettingComesBeforeTheFieldCloses) {
    constexpr int kKD = 3056;
    device.TakeOutOfService();
    OpenSettled(L"Control Parameters");
    ASSERT_TRUE(Eventually([&] { return IsEnabled(kKD) && !Text(kKD).empty(); }));
    Type(kKD, L"33");
    ASSERT_TRUE(IsEnabled(kApply));
    dtm.TakeWrites();

    ASSERT_EQ(dtm.As<IqvFdtDeviceValues>()->ForgetDeviceValues(), S_OK);
    EXPECT_NE(Text(kKD), L"33");
    EXPECT_NE(Marker(kKD), L"*");
    EXPECT_FALSE(IsEnabled(kApply));

    Click(IDCANCEL);
    EXPECT_TRUE(Closes());
    EXPECT_THAT(dtm.TakeMessages(), IsEmpty());
    EXPECT_THAT(dtm.TakeWrites(), IsEmpty());
}

}  // namespace
