#include "host/DeviceWindow.h"

#include <commctrl.h>

#include "host/FrameDocuments.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr POINT kFirstPlace{20, 20};
constexpr int kErrorListHeight = 64;

ComPtr<IDtmActiveXControl> CreateControlFor(const HostedDtm& dtm, const std::wstring& functionCall) {
    Bstr progId;
    ThrowIfFailed(dtm.As<IDtmActiveXInformation>()->GetActiveXProgId(Bstr(functionCall), progId.Receive()));
    return CreateByClassId<IDtmActiveXControl>(ClassIdOf(progId.Text().c_str()));
}

}  // namespace

std::wstring CallOfFunction(const HostedDtm& dtm, const std::wstring& name) {
    Bstr functions;
    ThrowIfFailed(dtm.As<IDtm>()->GetFunctions(Bstr(OperationPhaseDocument()), functions.Receive()));
    for (const XmlNode& function : SelectNodes(LoadXmlString(functions.Text()), L"//*[@functionId]"))
        if (GetXmlValueBSTROpt(function, L"@fdt:name") == name)
            return FunctionCallDocument(GetXmlValueI4(function, L"@functionId"));
    Throw(E_INVALIDARG);
}

DeviceWindow::DeviceWindow(HostedDtm& dtm, const std::wstring& function) : m_dtm(dtm) {
    const std::wstring functionCall = CallOfFunction(dtm, function);
    m_control = CreateControlFor(dtm, functionCall);

    CreatePlain(nullptr, RectAt(kFirstPlace.x, kFirstPlace.y, 0, 0), kStyle);
    SetWindowTextW(Hwnd(), (dtm.options.systemTag + L" - " + function + L" (simulated positioner)").c_str());
    m_site = ControlSite::Host(m_control.Get(), Hwnd(), {});
    Resize(m_site->NaturalSize());
    ShowWindow(Hwnd(), SW_SHOWNORMAL);

    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed(m_control->Init(Bstr(m_invokeId), Bstr(functionCall), dtm.As<IDtm>().Get(), &ok));
    if (!ok) Throw(E_FAIL);
    // Posted, because the control is in the middle of its request.
    dtm.frame->controlClosers[m_invokeId] = [window = Hwnd()] { PostMessageW(window, WM_CLOSE, 0, 0); };
}

// Nobody is left to answer a question, so the edits are given up.
DeviceWindow::~DeviceWindow() {
    const ScopedValue discard(m_dtm.frame->answerUser, [](const UserMessage&) { return L"buttonNo"; });
    Attempt([this] { Close(); });
    m_dtm.frame->controlClosers.erase(m_invokeId);
}

bool DeviceWindow::Close() {
    const auto control = m_control;
    if (!control) return true;
    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed(control->PrepareToRelease(&ok));
    if (!ok) return false;

    m_dtm.frame->controlClosers.erase(m_invokeId);
    Destroy();
    m_site = nullptr;
    m_control = nullptr;
    return true;
}

void DeviceWindow::RunUntilClosed() {
    for (MSG message; IsOpen() && GetMessageW(&message, nullptr, 0, 0) > 0;) {
        if (const auto site = m_site; site && site->Forward(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

HWND DeviceWindow::ControlWindow() const noexcept {
    HWND window = nullptr;
    if (const auto control = Query<IOleWindow>(m_control)) control->GetWindow(&window);
    return window;
}

void DeviceWindow::Resize(SIZE size) {
    RECT outer{0, 0, size.cx, size.cy + (m_errorList ? kErrorListHeight : 0)};
    AdjustWindowRect(&outer, kStyle, FALSE);
    SetWindowPos(Hwnd(), nullptr, 0, 0, Width(outer), Height(outer), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
}

void DeviceWindow::ShowErrorMessages(std::span<const std::wstring> messages) {
    if (!IsOpen() || messages.empty()) return;
    if (!m_errorList) {
        m_errorList = CreateSystemChild(WC_LISTBOXW, Hwnd(), WS_VISIBLE | WS_VSCROLL | LBS_NOSEL | LBS_NOINTEGRALHEIGHT,
                                        WS_EX_CLIENTEDGE);
        SendMessageW(m_errorList, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        Layout();
    }
    SendMessageW(m_errorList, LB_RESETCONTENT, 0, 0);
    for (std::wstring message : messages) {
        std::ranges::replace(message, L'\n', L' ');
        SendMessageW(m_errorList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(message.c_str()));
    }
    SendMessageW(m_errorList, LB_SETTOPINDEX, messages.size() - 1, 0);
}

void DeviceWindow::Layout() const {
    RECT area = ClientRect(Hwnd());
    if (m_errorList) {
        area.bottom -= kErrorListHeight;
        Place(m_errorList, RectAt(0, area.bottom, area.right, kErrorListHeight));
    }
    if (m_site) Place(m_site->Hwnd(), area);
}

Handled DeviceWindow::OnMessage(const Message& message) {
    switch (message.id) {
        case WM_SIZE: Layout(); return 0;
        case WM_ACTIVATE:
            if (LOWORD(message.wParam) == WA_INACTIVE && IsChild(Hwnd(), GetFocus())) m_lastFocus = GetFocus();
            return {};
        case WM_SETFOCUS:
            if (m_site) SetFocus(IsChild(Hwnd(), m_lastFocus) ? m_lastFocus : m_site->Hwnd());
            return 0;
        case WM_CLOSE:
            Attempt([this] { Close(); });  // the default handling would destroy the window after a failure
            return 0;
        default: return {};
    }
}
