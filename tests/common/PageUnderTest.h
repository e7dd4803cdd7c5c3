#pragma once

#include <ocidl.h>

#include "tests/common/DialogUser.h"
#include "tests/common/DtmUnderTest.h"

// One registered page, started and shown in a window of its own as a frame would do it, and used as a user would.
class PageUnderTest : public DialogUser {
public:
    PageUnderTest(const DtmUnderTest& dtm, REFCLSID classId);
    PageUnderTest(const PageUnderTest&) = delete;
    PageUnderTest& operator=(const PageUnderTest&) = delete;
    ~PageUnderTest() { Close(); }

    IPropertyPage* operator->() const { return m_page.Get(); }
    HWND Item(int id) const override { return GetDlgItem(m_window, id); }
    bool Dirty() const { return m_page->IsPageDirty() == S_OK; }

    // Offers the page a key on the focus window, and tells whether it was consumed.
    bool Press(int key, bool shift = false) const;

    void Close();

private:
    ComPtr<IPropertyPage> m_page;
    HWND m_top = nullptr;
    HWND m_window = nullptr;
};
