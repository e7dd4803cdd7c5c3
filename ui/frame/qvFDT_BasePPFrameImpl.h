#pragma once

#include <map>

#include "interfaces/Frames.h"
#include "interfaces/Mediator.h"
#include "ui/frame/ButtonRow.h"
#include "ui/frame/KeyboardFeed.h"
#include "ui/frame/PageSet.h"
#include "ui/qvFDT_IDtmActiveXControlImpl.h"

// A user interface of the DTM that hosts property pages and shows one at a time. It starts and stops the pages, applies
// them, asks before edits are lost, and routes the keyboard. How the user chooses a page is left to the derived class,
// whose items IDC_PAGE_TREE and IDC_PAGE_CONTAINER are the selector and the parent of the pages.
class CqvFDT_BasePPFrameImpl : public CqvFDT_IDtmActiveXControlImpl,
                               public Dual<IPPFrameCtrl>,
                               public Dual<IPPFrameStyle>,
                               public _IMessageMediatorEvents,
                               public IPropertyPageSite,
                               public ISpecifyPropertyPages {
public:
    using Interfaces = InterfaceTable<IPPFrameCtrl, IPPFrameStyle, _IMessageMediatorEvents, IPropertyPageSite,
                                      ISpecifyPropertyPages, CqvFDT_IDtmActiveXControlImpl::Interfaces>;

    // IqvFdtActiveX4
    STDMETHODIMP Initialize(IUnknown* dtm, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Terminate(VARIANT_BOOL* ok) noexcept override;

    // IPPFrameCtrl
    STDMETHODIMP SetObject(IUnknown* object) noexcept override;
    STDMETHODIMP SetAskApply(long ask) noexcept override;
    STDMETHODIMP SetCaption(BSTR caption) noexcept override;
    STDMETHODIMP SetTextItem(long, BSTR) noexcept override { return S_OK; }

    // IPPFrameStyle
    STDMETHODIMP GetButton(long type, HWND* button) noexcept override;
    STDMETHODIMP EnableButton(long type, BOOL enable) noexcept override;
    STDMETHODIMP ShowButton(long type, BOOL show) noexcept override;
    STDMETHODIMP SetButtonText(long type, BSTR text) noexcept override;

    // _IMessageMediatorEvents
    STDMETHODIMP OnMediatorMessage(MSG* message) noexcept override;

    // IPropertyPageSite; its TranslateAccelerator is the control's own.
    STDMETHODIMP OnStatusChange(DWORD flags) noexcept override;
    STDMETHODIMP GetLocaleID(LCID* locale) noexcept override;
    STDMETHODIMP GetPageContainer(IUnknown**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG* message) noexcept override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) noexcept override;

protected:
    // The property map names the classes of the pages. Both maps must outlive the frame. The frame's texts in the
    // translation are those of the texts class.
    CqvFDT_BasePPFrameImpl(const CLSID& classId, const CLSID& textsClassId, int dialogId,
                           std::span<const CActXParInfo> parameterMap, std::span<const CLSID> propertyMap);

    // Gives the pages their windows, before they are started.
    virtual void BuildPageList() = 0;
    // Lists the pages under their current titles, and shows the chosen one.
    virtual void RefreshPageList() = 0;
    // Chooses a page as the user would.
    virtual void SelectPage(size_t index) = 0;
    // Takes the focus out of the page.
    virtual void LeavePage(bool backwards);

    // Starts the page if need be, and shows it in place of the current one. False when it does not start.
    bool ShowPage(size_t index);
    void HideCurrentPage() noexcept;
    bool IsRunning() const noexcept { return m_running; }
    PageSet& Pages() noexcept { return m_pages; }
    std::span<const CLSID> PropertyMap() const noexcept { return m_propertyMap; }
    HWND PageArea() const noexcept;
    HWND Selector() const noexcept;

    const ButtonRow& Buttons() const noexcept { return m_buttons; }
    void SetDefaultButton(bool forward) const;

    Handled OnMessage(const Message& message) override;
    HRESULT DispatchNotification(ULONG id, const VARIANT& value) override;

private:
    HRESULT StartPages();
    void RestartPages();
    void SetUpStatusBar() const;
    void SetStatusBarItem(StatusItem item, long value) override;
    void SetStatusBarTranslation() override;
    std::optional<CFdtVariant> AnswerInfo(ULONG kind) override;

    // In FrameCommands.cpp.
    bool OnButton(int id) override;
    void EnableApply(bool enable) override;
    bool ConfirmRelease() override;
    void OnStillOpen(bool closeAccepted) override;
    void OnApply();
    bool ApplyAll();
    bool SettleEdits();
    void BeginClosing() noexcept;
    void ReturnFocusToPage() const;

    // In FrameKeyboard.cpp.
    bool PreTranslate(MSG& message) override;
    bool RouteKey(MSG& message);
    bool RouteKeyDown(MSG& message);
    bool RouteTab(MSG& message);
    bool OfferToPage(MSG& message) const;
    bool PressDefaultButton(const MSG& message);
    // These fall back to the page area's neighbours in the tab order.
    HWND FirstButton() const;
    HWND LastButton() const;

    const std::span<const CLSID> m_propertyMap;
    PageSet m_pages;
    ComPtr<IPropertyPage> m_currentPage;
    ComPtr<IUnknown> m_object;
    ButtonRow m_buttons{*this};
    std::optional<KeyboardFeed> m_keyboard;
    std::map<StatusItem, long> m_statusItems;
    std::wstring m_caption;
    bool m_applyPages = true;
    bool m_running = false;  // between the start of the pages and their stop
    bool m_closing = false;  // the user has said what becomes of the edits
    bool m_busy = false;  // a start, an apply or a question is pumping messages: no key, no button and no release now
};
