#include "ui/binding/DeviceTurn.h"

#include <mutex>
#include <set>

namespace {

// The identities of the DTMs whose turn is taken. DTMs may live in different apartments.
std::mutex g_lock;
std::set<IUnknown*> g_taken;

}  // namespace

DeviceTurn::DeviceTurn(const DtmAccess& dtm) : m_dtm(Require<IUnknown>(dtm.Unknown(), E_POINTER)) {
    const std::lock_guard lock(g_lock);
    m_granted = g_taken.insert(m_dtm.Get()).second;
}

DeviceTurn::~DeviceTurn() {
    const std::lock_guard lock(g_lock);
    if (m_granted) g_taken.erase(m_dtm.Get());
}

bool DeviceTurn::IsTaken(const DtmAccess& dtm) {
    const auto identity = Require<IUnknown>(dtm.Unknown(), E_POINTER);
    const std::lock_guard lock(g_lock);
    return g_taken.contains(identity.Get());
}
