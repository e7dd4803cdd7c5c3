#include "tests/common/PageUnderTest.h"

#include "platform/window/PropertyPage.h"

namespace {

constexpr long kDeviceFunction = 5;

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

bool PageUnderTest::Press(int key, bool shift) const {
    BYTE keys[256] = {};
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{.hwnd = GetFocus(), .message = WM_KEYDOWN, .wParam = static_cast<WPARAM>(key)};
    return m_page->TranslateAccelerator(&message) == S_OK;
}
