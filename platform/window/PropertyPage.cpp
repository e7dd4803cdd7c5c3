#include "platform/window/PropertyPage.h"

#include <shlwapi.h>

#include "platform/Handle.h"
#include "platform/Module.h"

namespace {

using TaskText = Owned<wchar_t*, CoTaskMemFree>;

TaskText ToTaskText(const std::optional<std::wstring>& text) {
    wchar_t* copy = nullptr;
    if (text) ThrowIfFailed(SHStrDupW(text->c_str(), &copy));
    return TaskText(copy);
}

std::optional<std::wstring> FromTaskText(const TaskText& text) {
    if (!text) return {};
    return text.get();
}

}  // namespace

std::optional<PageInfo> PageInfoOf(IPropertyPage& page) {
    PROPPAGEINFO info{.cb = sizeof info};
    if (FAILED(page.GetPageInfo(&info))) return {};
    const TaskText title(info.pszTitle), docString(info.pszDocString), helpFile(info.pszHelpFile);
    return PageInfo{info.size, FromTaskText(title), FromTaskText(docString), FromTaskText(helpFile)};
}

PageInfo PropertyPage::Describe() const {
    const auto size = DialogTemplateSize(m_resources.dialog);
    if (!size) Throw(E_UNEXPECTED);
    return {*size, LoadText(m_resources.title), LoadText(m_resources.docString), LoadText(m_resources.helpFile)};
}

STDMETHODIMP PropertyPage::GetPageInfo(PROPPAGEINFO* info) noexcept try {
    RETURN_IF_NULL(info, E_POINTER);
    const PageInfo page = Describe();
    TaskText title = ToTaskText(page.title), docString = ToTaskText(page.docString), help = ToTaskText(page.helpFile);
    *info = {sizeof *info, title.release(), page.size, docString.release(), help.release(), 0};
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP PropertyPage::SetPageSite(IPropertyPageSite* site) noexcept {
    if (site && m_site) return E_UNEXPECTED;
    m_site = site;
    return S_OK;
}

STDMETHODIMP PropertyPage::SetObjects(ULONG count, IUnknown** objects) noexcept try {
    RETURN_IF_NULL(objects, E_POINTER);
    m_objects = std::vector<ComPtr<IUnknown>>(objects, objects + count);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP PropertyPage::Activate(HWND parent, const RECT* place, BOOL) noexcept try {
    RETURN_IF_NULL(place, E_POINTER);
    CreateFromTemplate(parent, m_resources.dialog);
    return Move(place);
}
CATCH_AS_HRESULT

STDMETHODIMP PropertyPage::Deactivate() noexcept {
    Destroy();
    return S_OK;
}

STDMETHODIMP PropertyPage::Show(UINT command) noexcept {
    RETURN_IF_NULL(Hwnd(), E_UNEXPECTED);
    ShowWindow(Hwnd(), command);
    return S_OK;
}

STDMETHODIMP PropertyPage::Move(const RECT* place) noexcept {
    RETURN_IF_NULL(Hwnd(), E_UNEXPECTED);
    RETURN_IF_NULL(place, E_POINTER);
    Place(Hwnd(), *place);
    return S_OK;
}

STDMETHODIMP PropertyPage::Help(LPCOLESTR helpFolder) noexcept try {
    RETURN_IF_NULL(helpFolder, E_POINTER);
    const auto file = LoadText(m_resources.helpFile);
    RETURN_IF_NULL(file, E_OUTOFMEMORY);
    WinHelpW(Hwnd(), (helpFolder + (L'\\' + *file)).c_str(), HELP_CONTEXTPOPUP, 0);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP PropertyPage::TranslateAccelerator(MSG* message) noexcept try {
    RETURN_IF_NULL(message, E_POINTER);
    const auto self = KeepAlive();
    if (PreTranslate(*message)) return S_OK;
    const auto site = m_site;
    return site && site->TranslateAccelerator(message) == S_OK ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT
