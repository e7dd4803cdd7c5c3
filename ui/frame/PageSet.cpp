#include "ui/frame/PageSet.h"

#include <algorithm>

#include "interfaces/Controls.h"
#include "interfaces/Notifications.h"
#include "platform/Bstr.h"
#include "platform/window/PropertyPage.h"
#include "support/FdtVariant.h"

bool PageSet::Create(std::span<const CLSID> classes, IPropertyPageSite* site, IUnknown* object) {
    if (!m_pages.empty()) return Attach(site, object);

    std::vector<Entry> pages;
    for (const CLSID& classId : classes) {
        ComPtr<IPropertyPage> page;
        if (FAILED(Attempt([&] { page = CreateByClassId<IPropertyPage>(classId); }))) return false;
        const auto info = PageInfoOf(*page.Get());
        if (!info) return false;
        pages.push_back({page, info->size});
    }
    m_pages = std::move(pages);
    return !m_pages.empty() && Attach(site, object);
}

std::wstring PageSet::TitleOf(size_t index) const {
    return PageInfoOf(At(index)).value_or(PageInfo{}).title.value_or(L"");
}

SIZE PageSet::LargestSize() const noexcept {
    SIZE largest{};
    for (const Entry& entry : m_pages)
        largest = {std::max(largest.cx, entry.size.cx), std::max(largest.cy, entry.size.cy)};
    return largest;
}

bool PageSet::Attach(IPropertyPageSite* site, IUnknown* object) noexcept {
    for (Entry& entry : m_pages) {
        if (!entry.hasSite) entry.hasSite = SUCCEEDED(entry.page->SetPageSite(site));
        if (entry.hasSite && !entry.hasObject) entry.hasObject = SUCCEEDED(entry.page->SetObjects(1, &object));
    }
    return std::ranges::all_of(m_pages, &Entry::hasObject);
}

void PageSet::Detach() noexcept {
    IUnknown* none = nullptr;
    for (Entry& entry : m_pages) {
        if (std::exchange(entry.hasSite, false)) entry.page->SetPageSite(nullptr);
        if (std::exchange(entry.hasObject, false)) entry.page->SetObjects(0, &none);
    }
}

void PageSet::Activate(HWND parent, const RECT& place) noexcept {
    for (const Entry& entry : m_pages) entry.page->Activate(parent, &place, TRUE);
}

HRESULT PageSet::Start(size_t index, const std::wstring& functionCall, IUnknown* dtm) {
    Entry& entry = m_pages.at(index);
    if (entry.started) return S_OK;
    const auto control = Query<IqvFdtPropertyPageControl>(entry.page);
    RETURN_IF_NULL(control, E_NOINTERFACE);
    VARIANT_BOOL ok = VARIANT_FALSE;
    RETURN_IF_FAILED(control->Init(Bstr(functionCall), dtm, &ok));
    entry.started = ok;
    return ok ? S_OK : S_FALSE;
}

void PageSet::StopAll() noexcept {
    for (Entry& entry : m_pages) {
        VARIANT_BOOL ok;
        if (std::exchange(entry.started, false)) Query<IqvFdtPropertyPageControl>(entry.page)->PrepareToRelease(&ok);
    }
}

bool PageSet::AnyToApply() const noexcept {
    return std::ranges::any_of(m_pages, [](const Entry& entry) {
        CFdtVariant toApply;
        const auto info = Query<IqvFdtActiveXInfo>(entry.page);
        if (!info || info->GetInfo(CFdtVariant(AXINFO_EDITS_TO_APPLY), toApply.Receive()) != S_OK)
            return entry.page->IsPageDirty() == S_OK;
        return toApply.vt == VT_BOOL && toApply.boolVal != VARIANT_FALSE;
    });
}

std::optional<size_t> PageSet::FirstDirty() const noexcept {
    for (size_t index = 0; index < Count(); ++index)
        if (IsDirty(index)) return index;
    return {};
}

std::optional<size_t> PageSet::ApplyAll() {
    std::vector<size_t> due;
    for (size_t index = 0; index < Count(); ++index)
        if (IsDirty(index)) due.push_back(index);
    for (const size_t index : due)
        if (At(index).Apply() != S_OK) return index;
    return FirstDirty();
}
