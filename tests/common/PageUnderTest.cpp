#include "tests/common/PageUnderTest.h"

#include "platform/window/PropertyPage.h"

namespace {

constexpr long kDeviceFunction = 5;

void Notify(HWND control, UINT code) {
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

}  // namespace

PageUnderTest::PageUnderTest(const DtmUnderTest& dtm, REFCLSID classId)
    : m_page(CreateByClassId<IPropertyPage>(classId)) {
    const SIZE size = PageInfoOf(*m_page.Get()).value().size;
    const RECT place = RectAt(0, 0, size.cx, size.cy);
    m_top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy, nullptr, nullptr, nullptr,
                            nullptr);
    ThrowIfFailed(m_page->Activate(m_top, &place, TRUE));
    m_window = GetWindow(m_top, GW_CHILD);

    VARIANT_BOOL ok = VARIANT_FALSE;
    Require<IqvFdtPropertyPageControl>(m_page)->Init(Bstr(FunctionCallDocument(kDeviceFunction)), dtm.As<IDtm>().Get(),
                                                     &ok);
    if (!ok) Throw(E_FAIL);
    ThrowIfFailed(m_page->Show(SW_SHOW));
}

void PageUnderTest::Close() {
    if (!m_page) return;
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(Require<IqvFdtPropertyPageControl>(m_page)->PrepareToRelease(&ok), S_OK);
    m_page->Deactivate();
    m_page = nullptr;
    DestroyWindow(m_top);
}

std::wstring PageUnderTest::Text(int id) const {
    return WindowText(Item(id));
}

std::wstring PageUnderTest::Marker(int id) const {
    const RECT item = PlaceOf(Item(id));
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT place = PlaceOf(child);
        if (GetDlgCtrlID(child) == 0 && PtInRect(&item, {place.left - Height(place), place.top + Height(place) / 2}))
            return WindowText(child);
    }
    return {};
}

bool PageUnderTest::Editable(int id) const {
    const bool readOnly = WindowClassName(Item(id)) == L"Edit" && (WindowStyle(Item(id)) & ES_READONLY);
    return IsWindowEnabled(Item(id)) && !readOnly;
}

void PageUnderTest::Type(int id, const std::wstring& text) const {
    SendMessageW(Item(id), EM_SETSEL, 0, -1);
    SendMessageW(Item(id), WM_CHAR, VK_BACK, 0);
    for (const wchar_t character : text) SendMessageW(Item(id), WM_CHAR, character, 0);
}

void PageUnderTest::Choose(int id, const std::wstring& item) const {
    const LRESULT index = SendMessageW(Item(id), CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(item.c_str()));
    ASSERT_TRUE(index != CB_ERR && Editable(id));
    SendMessageW(Item(id), CB_SETCURSEL, index, 0);
    Notify(Item(id), CBN_SELCHANGE);
}

void PageUnderTest::Click(int id) const {
    ASSERT_TRUE(IsWindowVisible(Item(id)) && IsWindowEnabled(Item(id)));
    Notify(Item(id), BN_CLICKED);
}

bool PageUnderTest::Press(int key, bool shift) const {
    BYTE keys[256] = {};
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{.hwnd = GetFocus(), .message = WM_KEYDOWN, .wParam = static_cast<WPARAM>(key)};
    return m_page->TranslateAccelerator(&message) == S_OK;
}
