#pragma once

#include <ocidl.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ComPtr.h"

// The property pages of a frame, by their position in its property map. The set never changes once it is created.
class PageSet {
public:
    // False when there is no page, or when one of them cannot be created, attached or described.
    bool Create(std::span<const CLSID> classes, IPropertyPageSite* site, IUnknown* object);

    size_t Count() const noexcept { return m_pages.size(); }
    IPropertyPage& At(size_t index) const { return *m_pages.at(index).page.Get(); }
    // In the current language, once the page is started.
    std::wstring TitleOf(size_t index) const;
    SIZE SizeOf(size_t index) const { return m_pages.at(index).size; }
    SIZE LargestSize() const noexcept;

    // An attached page holds its site, which holds the page.
    bool Attach(IPropertyPageSite* site, IUnknown* object) noexcept;
    void Detach() noexcept;

    // Creates the pages' windows, hidden.
    void Activate(HWND parent, const RECT& place) noexcept;

    // Connects a page to the DTM, unless it is already; S_OK when it is afterwards. Pumps messages.
    HRESULT Start(size_t index, const std::wstring& functionCall, IUnknown* dtm);
    void StopAll() noexcept;

    // Dirty: a page holds edits, which the frame may not close over unasked.
    bool AnyDirty() const noexcept { return FirstDirty().has_value(); }
    // Some of them can be written now. A page that does not say holds only edits that can.
    bool AnyToApply() const noexcept;
    // Applies the dirty pages in order, and pumps messages. Answers the page that failed, where it stops, or one that
    // the user has edited meanwhile.
    std::optional<size_t> ApplyAll();

private:
    struct Entry {
        ComPtr<IPropertyPage> page;
        SIZE size{};
        bool hasSite = false;
        bool hasObject = false;
        bool started = false;
    };

    bool IsDirty(size_t index) const noexcept { return m_pages[index].page->IsPageDirty() == S_OK; }
    std::optional<size_t> FirstDirty() const noexcept;

    std::vector<Entry> m_pages;
};
