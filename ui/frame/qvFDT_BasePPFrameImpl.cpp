// Start and end, the pages, and the status bar.

#include "ui/frame/qvFDT_BasePPFrameImpl.h"

#include "interfaces/DtmServices.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "parameters/ParameterIds.h"
#include "platform/Com.h"
#include "ui/FrameIds.h"

namespace {

constexpr UINT WM_RESTART_PAGES = WM_APP;

constexpr long kOptionalStatusItems[] = {0x100, 0x200, 0x400};

// Asks a new object of the class; one that cannot be had shows no parameters.
std::vector<ULONG> ParameterIdsOfPage(REFCLSID classId) {
    std::vector<ULONG> ids;
    Attempt([&] {
        CFdtVariant answer;
        ThrowIfFailed(
            CreateByClassId<IqvFdtActiveXInfo>(classId)->GetInfo(CFdtVariant(AXINFO_PARAMETER_IDS), answer.Receive()));
        std::ranges::copy(ElementsOf<const ULONG>(answer, VT_UI4), std::back_inserter(ids));
    });
    return ids;
}

}  // namespace

CqvFDT_BasePPFrameImpl::CqvFDT_BasePPFrameImpl(const CLSID& classId, const CLSID& textsClassId, int dialogId,
                                               std::span<const CActXParInfo> parameterMap,
                                               std::span<const CLSID> propertyMap)
    : CqvFDT_IDtmActiveXControlImpl(classId, textsClassId, dialogId, parameterMap), m_propertyMap(propertyMap) {
    // The device type is the data set's, whatever a frame's window may show of it.
    Parameters().ReadFromDataSet(par::DeviceType);
}

STDMETHODIMP CqvFDT_BasePPFrameImpl::Initialize(IUnknown* dtm, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    RETURN_IF_NULL(Selector() && PageArea(), E_FAIL);
    const auto self = KeepAlive();
    VARIANT_BOOL connected = VARIANT_FALSE;
    if (const HRESULT result = CqvFDT_IDtmActiveXControlImpl::Initialize(dtm, &connected); FAILED(result) || !connected)
        return result;

    m_object = Query<IUnknown>(dtm);
    const HRESULT started = StartPages();
    Notify(CFdtVariant(AXN_SET_LANGUAGE), CFdtVariant(static_cast<ULONG>(Mode().language)));
    Notify(CFdtVariant(AXN_SET_USER_LEVEL), CFdtVariant(Mode().userLevel));

    EnableApply(false);
    SetDefaultButton(true);
    if (const HWND first = m_buttons.FirstUsable()) SetFocus(first);
    RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    *ok = ToVariantBool(started == S_OK);
    return S_OK;
}
CATCH_AS_HRESULT

// A page that does not start stays in the list, and is tried again when the user chooses it.
HRESULT CqvFDT_BasePPFrameImpl::StartPages() {
    const ScopedValue busy(m_busy, true);
    ModifyStyle(PageArea(), 0, WS_EX_CONTROLPARENT, GWL_EXSTYLE);
    if (!m_pages.Create(m_propertyMap, this, m_object.Get())) return S_FALSE;
    BuildPageList();

    HRESULT result = S_OK;
    for (size_t index = 0; index < m_pages.Count(); ++index)
        result = m_pages.Start(index, FunctionCall(), m_object.Get());
    m_running = true;
    CheckCyclicUpdate();

    // Without a mediator, the keys are those that the container offers through TranslateAccelerator.
    ComPtr<IMessageMediator> mediator;
    CoCreateInstance(CLSID_MessageMediator, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(mediator.GetAddressOf()));
    return mediator ? Attempt([&] { m_keyboard.emplace(mediator, this); }) : result;
}

// A container may deactivate a running control and activate it again, as when it moves it to another of its windows.
// The pages' windows have then gone with ours.
void CqvFDT_BasePPFrameImpl::RestartPages() {
    if (!m_running) return;
    const ComPtr<IUnknown> dtm = m_object;
    m_pages.StopAll();
    VARIANT_BOOL ok;
    Initialize(dtm.Get(), &ok);
}

STDMETHODIMP CqvFDT_BasePPFrameImpl::Terminate(VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    const auto self = KeepAlive();
    if (!ConfirmRelease()) return S_FALSE;

    m_running = false;
    m_keyboard.reset();
    m_pages.StopAll();
    m_pages.Detach();
    m_object = nullptr;
    if (const auto statusBar = HostedControl<IqvFDTStatusBar>(IDC_STATUS_BAR)) statusBar->SetTranslation(nullptr);
    CqvFDT_IDtmActiveXControlImpl::Terminate(ok);
    return S_OK;
}
CATCH_AS_HRESULT

Handled CqvFDT_BasePPFrameImpl::OnMessage(const Message& message) {
    switch (message.id) {
        case WM_INITDIALOG:
            SetWindowTextW(Hwnd(), m_caption.c_str());
            SetUpStatusBar();
            if (m_running) PostMessageW(Hwnd(), WM_RESTART_PAGES, 0, 0);
            break;
        case WM_RESTART_PAGES: RestartPages(); return 0;
        case WM_MOUSEACTIVATE:
            if (m_closing) OnStillOpen(false);
            break;
        case WM_DESTROY:
            // Both hold the frame, and would keep it for ever if it is not released in order.
            m_keyboard.reset();
            m_pages.Detach();
            break;
    }
    return CqvFDT_IDtmActiveXControlImpl::OnMessage(message);
}

HRESULT CqvFDT_BasePPFrameImpl::DispatchNotification(ULONG id, const VARIANT& value) {
    if (id == AXN_SET_LANGUAGE && m_running) {
        const WaitCursor hourglass;
        RefreshPageList();
    }
    return CqvFDT_IDtmActiveXControlImpl::DispatchNotification(id, value);
}

std::optional<CFdtVariant> CqvFDT_BasePPFrameImpl::AnswerInfo(ULONG kind) {
    if (kind != AXINFO_PARAMETER_IDS) return CqvFDT_IDtmActiveXControlImpl::AnswerInfo(kind);
    std::vector<ULONG> ids = Parameters().ParameterIds();
    for (const CLSID& page : m_propertyMap) std::ranges::copy(ParameterIdsOfPage(page), std::back_inserter(ids));
    return MakeULongArray(ids);
}

bool CqvFDT_BasePPFrameImpl::ShowPage(size_t index) {
    if (!m_running) return false;
    {
        const ScopedValue busy(m_busy, true);
        if (m_pages.Start(index, FunctionCall(), m_object.Get()) != S_OK) return false;
    }
    HideCurrentPage();
    m_currentPage = &m_pages.At(index);
    m_currentPage->Show(SW_SHOW);
    return true;
}

void CqvFDT_BasePPFrameImpl::HideCurrentPage() noexcept {
    if (const auto page = std::exchange(m_currentPage, nullptr)) page->Show(SW_HIDE);
}

HWND CqvFDT_BasePPFrameImpl::PageArea() const noexcept {
    return Item(IDC_PAGE_CONTAINER);
}

HWND CqvFDT_BasePPFrameImpl::Selector() const noexcept {
    return Item(IDC_PAGE_TREE);
}

void CqvFDT_BasePPFrameImpl::SetUpStatusBar() const {
    const auto statusBar = HostedControl<IqvFDTStatusBar>(IDC_STATUS_BAR);
    if (!statusBar) return;
    for (const long item : kOptionalStatusItems) statusBar->ShowItem(item, ToVariantBool(StatusOptions() & item));
    for (const auto& [item, value] : m_statusItems) statusBar->SetItem(item, value);
}

void CqvFDT_BasePPFrameImpl::SetStatusBarItem(StatusItem item, long value) {
    m_statusItems[item] = value;
    if (const auto statusBar = HostedControl<IqvFDTStatusBar>(IDC_STATUS_BAR)) statusBar->SetItem(item, value);
}

void CqvFDT_BasePPFrameImpl::SetStatusBarTranslation() {
    if (const auto statusBar = HostedControl<IqvFDTStatusBar>(IDC_STATUS_BAR))
        statusBar->SetTranslation(Query<IqvFdtTranslation>(Dtm().Unknown()).Get());
}

STDMETHODIMP CqvFDT_BasePPFrameImpl::SetObject(IUnknown* object) noexcept {
    m_object = Query<IUnknown>(object);
    return S_OK;
}

STDMETHODIMP CqvFDT_BasePPFrameImpl::SetCaption(BSTR caption) noexcept try {
    m_caption = TextOf(caption);
    if (Hwnd()) SetWindowTextW(Hwnd(), m_caption.c_str());
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BasePPFrameImpl::GetLocaleID(LCID* locale) noexcept {
    RETURN_IF_NULL(locale, E_POINTER);
    *locale = GetUserDefaultLCID();
    return *locale ? S_OK : E_FAIL;
}

STDMETHODIMP CqvFDT_BasePPFrameImpl::GetPages(CAUUID* pages) noexcept {
    RETURN_IF_NULL(pages, E_POINTER);
    *pages = {0, static_cast<GUID*>(CoTaskMemAlloc(m_propertyMap.size_bytes()))};
    RETURN_IF_NULL(pages->pElems, E_OUTOFMEMORY);
    std::ranges::copy(m_propertyMap, pages->pElems);
    pages->cElems = m_propertyMap.size();
    return S_OK;
}
