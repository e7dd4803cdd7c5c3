#include "ui/binding/EnumerationControl.h"

#include "platform/Handle.h"
#include "platform/window/Window.h"
#include "tests/common/Testing.h"

namespace {

class Enumeration : public testing::Test {
protected:
    EnumerationControl In(const wchar_t* windowClass, DWORD style, bool bits) {
        window.reset(CreateWindowW(windowClass, L"", style, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr));
        const std::wstring items[] = {L"0;None", L"0x02;Hi Alarm", L"0x0400;Hi Hi Alarm", L"1;Lo Alarm"};
        EnumerationControl control(window.get(), MakeTextArray(items), bits);
        control.Fill();
        return control;
    }

    Owned<HWND, DestroyWindow> window;
};

TEST_F(Enumeration, BitItemsInATextMatchAsAWhole) {
    const auto control = In(L"EDIT", 0, true);
    control.Show(0x401);
    EXPECT_EQ(WindowText(window.get()), L"Hi Hi Alarm | Lo Alarm");
    EXPECT_EQ(control.Read(), 0x401);

    SetWindowTextW(window.get(), L"Hi Alarm | Hi");
    EXPECT_EQ(control.Read(), std::nullopt);
}

TEST_F(Enumeration, BitItemsInAListAreItsSelection) {
    const auto control = In(L"LISTBOX", LBS_MULTIPLESEL, true);
    EXPECT_EQ(SendMessageW(window.get(), LB_GETCOUNT, 0, 0), 3);
    control.Show(0x403);
    control.Show(0x8402);
    EXPECT_EQ(control.Read(), 0x402);
}

TEST_F(Enumeration, AValueWithoutAnItemIsNotShownAsAnotherOne) {
    for (const auto& [windowClass, style, text] :
         {std::tuple(L"COMBOBOX", DWORD{CBS_DROPDOWNLIST}, L""), std::tuple(L"STATIC", DWORD{0}, L"<Out of Range>")}) {
        const auto control = In(windowClass, style, false);
        control.Show(2);
        EXPECT_EQ(WindowText(window.get()), L"Hi Alarm");
        EXPECT_EQ(control.Read(), 2);

        control.Show(3);
        EXPECT_EQ(WindowText(window.get()), text);
        EXPECT_EQ(control.Read(), std::nullopt);
    }
}

}  // namespace
