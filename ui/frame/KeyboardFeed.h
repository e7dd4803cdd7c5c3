#pragma once

#include <ocidl.h>

#include "interfaces/Mediator.h"
#include "platform/ComPtr.h"

// For its lifetime, has a message mediator deliver the thread's keyboard messages to a sink, which it holds.
class KeyboardFeed {
public:
    KeyboardFeed(ComPtr<IMessageMediator> mediator, _IMessageMediatorEvents* sink) : m_mediator(std::move(mediator)) {
        ThrowIfFailed(Require<IConnectionPointContainer>(m_mediator)
                          ->FindConnectionPoint(__uuidof(_IMessageMediatorEvents), &m_point));
        ThrowIfFailed(m_point->Advise(sink, &m_cookie));
        m_mediator->Start();
    }
    KeyboardFeed(const KeyboardFeed&) = delete;
    KeyboardFeed& operator=(const KeyboardFeed&) = delete;
    ~KeyboardFeed() {
        m_mediator->Stop();
        m_point->Unadvise(m_cookie);
    }

private:
    ComPtr<IMessageMediator> m_mediator;
    ComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
};
