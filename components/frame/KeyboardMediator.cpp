#include "components/frame/KeyboardMediator.h"

#include <olectl.h>

#include <map>
#include <mutex>
#include <vector>

#include "platform/Handle.h"
#include "platform/Variant.h"

namespace {

constexpr DWORD kOnlyCookie = 1;

// A hook procedure is given no context, so the mediators of a thread share one hook.
struct ThreadHook {
    Owned<HHOOK, UnhookWindowsHookEx> hook;
    std::vector<KeyboardMediator*> mediators;
};

std::mutex hooksLock;
std::map<DWORD, ThreadHook> hooksByThread;

}  // namespace

class KeyboardMediator::ConnectionPoint : public ComObject, public IConnectionPoint {
public:
    using Interfaces = InterfaceTable<IConnectionPoint>;

    explicit ConnectionPoint(KeyboardMediator* mediator) noexcept
        : m_mediator(*mediator), m_hold(mediator->KeepAlive()) {}

    STDMETHODIMP GetConnectionInterface(IID* iid) noexcept override {
        RETURN_IF_NULL(iid, E_POINTER);
        *iid = __uuidof(_IMessageMediatorEvents);
        return S_OK;
    }

    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) noexcept override {
        RETURN_IF_NULL(container, E_POINTER);
        return m_hold->QueryInterface(IID_PPV_ARGS(container));
    }

    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) noexcept override {
        RETURN_IF_NULL(sink && cookie, E_POINTER);
        *cookie = 0;
        if (m_mediator.m_sink) return CONNECT_E_ADVISELIMIT;
        m_mediator.m_sink = Query<_IMessageMediatorEvents>(sink);
        RETURN_IF_NULL(m_mediator.m_sink, CONNECT_E_CANNOTCONNECT);
        *cookie = kOnlyCookie;
        return S_OK;
    }

    STDMETHODIMP Unadvise(DWORD cookie) noexcept override {
        return cookie == kOnlyCookie && std::exchange(m_mediator.m_sink, nullptr) ? S_OK : CONNECT_E_NOCONNECTION;
    }

    STDMETHODIMP EnumConnections(IEnumConnections**) noexcept override { return E_NOTIMPL; }

private:
    KeyboardMediator& m_mediator;
    const ComPtr<IUnknown> m_hold;
};

STDMETHODIMP KeyboardMediator::FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept try {
    RETURN_IF_NULL(point, E_POINTER);
    *point = nullptr;
    if (iid != __uuidof(_IMessageMediatorEvents)) return CONNECT_E_NOCONNECTION;
    *point = Create<ConnectionPoint>(this).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP KeyboardMediator::IsStarted(VARIANT_BOOL* started) noexcept {
    RETURN_IF_NULL(started, E_POINTER);
    *started = ToVariantBool(m_started);
    return S_OK;
}

STDMETHODIMP KeyboardMediator::Start() noexcept try {
    if (m_started) return S_FALSE;
    const std::lock_guard lock(hooksLock);
    ThreadHook& thread = hooksByThread[GetCurrentThreadId()];
    if (!thread.hook) thread.hook.reset(SetWindowsHookExW(WH_GETMESSAGE, Hook, nullptr, GetCurrentThreadId()));
    if (!thread.hook) ThrowLastError();
    thread.mediators.push_back(this);
    m_started = true;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP KeyboardMediator::Stop() noexcept {
    if (!std::exchange(m_started, false)) return S_FALSE;
    const std::lock_guard lock(hooksLock);
    for (auto& [id, thread] : hooksByThread) std::erase(thread.mediators, this);
    std::erase_if(hooksByThread, [](const auto& entry) { return entry.second.mediators.empty(); });
    return S_OK;
}

LRESULT CALLBACK KeyboardMediator::Hook(int code, WPARAM removed, LPARAM data) noexcept {
    const ModuleLock running;  // a sink may release the last mediator
    if (code == HC_ACTION && (removed & PM_REMOVE)) {
        MSG& message = *reinterpret_cast<MSG*>(data);
        Attempt([&] {
            if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && Deliver(message))
                message.message = WM_NULL;
        });
    }
    return CallNextHookEx(nullptr, code, removed, data);
}

bool KeyboardMediator::Deliver(MSG& message) {
    std::vector<ComPtr<_IMessageMediatorEvents>> sinks;
    {
        const std::lock_guard lock(hooksLock);
        for (const KeyboardMediator* mediator : hooksByThread.at(GetCurrentThreadId()).mediators)
            if (mediator->m_sink) sinks.push_back(mediator->m_sink);
    }
    return std::ranges::any_of(sinks, [&](const auto& sink) { return sink->OnMediatorMessage(&message) == S_OK; });
}
