#pragma once

#include <ocidl.h>

#include "tests/common/DtmUnderTest.h"

// One registered page, started and shown in a window of its own as a frame would do it, and used as a user would.
class PageUnderTest {
public:
    PageUnderTest(const DtmUnderTest& dtm, REFCLSID classId);
    PageUnderTest(const PageUnderTest&) = delete;
    PageUnderTest& operator=(const PageUnderTest&) = delete;
    ~PageUnderTest() { Close(); }

    IPropertyPage* operator->() const { return m_page.Get(); }
    HWND TopWindow() const { return m_top; }
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    bool Dirty() const { return m_page->IsPageDirty() == S_OK; }

    std::wstring Text(int id) const;
    // The sign right of the item; empty when there is none.
    std::wstring Marker(int id) const;
    bool Editable(int id) const;

    void Type(int id, const std::wstring& text) const;
    void Choose(int id, const std::wstring& item) const;
    // Returns when the button's command has ended.
    void Click(int id) const;
    // Offers the page a key on the focus window, and tells whether it was consumed.
    bool Press(int key, bool shift = false) const;

    void Close();

private:
    ComPtr<IPropertyPage> m_page;
    HWND m_top = nullptr;
    HWND m_window = nullptr;
};
