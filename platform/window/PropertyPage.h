#pragma once

#include <ocidl.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ComObject.h"
#include "platform/window/Dialog.h"

// A PROPPAGEINFO without its task-allocated texts.
struct PageInfo {
    SIZE size{};
    std::optional<std::wstring> title;
    std::optional<std::wstring> docString;
    std::optional<std::wstring> helpFile;
};

// Asks any page; empty when it fails.
std::optional<PageInfo> PageInfoOf(IPropertyPage& page);

// The standard part of an OLE property page. IsPageDirty and Apply are left to the derived class.
class PropertyPage : public virtual ComObject, public virtual Dialog, public IPropertyPage {
public:
    using Interfaces = InterfaceTable<IPropertyPage>;

    // Resource ids: the dialog template, and three texts of the string table.
    struct Resources {
        int dialog;
        int title;
        int helpFile;
        int docString;
    };

    STDMETHODIMP SetPageSite(IPropertyPageSite* site) noexcept override;
    STDMETHODIMP Activate(HWND parent, const RECT* place, BOOL modal) noexcept override;
    STDMETHODIMP Deactivate() noexcept override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) noexcept override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) noexcept override;
    STDMETHODIMP Show(UINT command) noexcept override;
    STDMETHODIMP Move(const RECT* place) noexcept override;
    STDMETHODIMP Help(LPCOLESTR helpFolder) noexcept override;
    // PreTranslate first, then the site.
    STDMETHODIMP TranslateAccelerator(MSG* message) noexcept override;

protected:
    explicit PropertyPage(const Resources& resources) noexcept : m_resources(resources) {}

    // What GetPageInfo answers. Throws E_UNEXPECTED when the template is missing.
    virtual PageInfo Describe() const;
    // Whether the page consumed the message.
    virtual bool PreTranslate(MSG& message) { return ProcessDialogMessage(message); }

    ComPtr<IUnknown> HoldWhileHandling() const noexcept override { return KeepAlive(); }
    void FinalRelease() noexcept override { Destroy(); }

    // Null while the page has no site.
    ComPtr<IPropertyPageSite> PageSite() const noexcept { return m_site; }

private:
    const Resources m_resources;
    ComPtr<IPropertyPageSite> m_site;
    std::vector<ComPtr<IUnknown>> m_objects;
};
