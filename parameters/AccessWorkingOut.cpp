// Which parameters may be edited and which apply, worked out from what is known at the end of each change of it.

#include <map>
#include <set>

#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "platform/Scope.h"

namespace {

constexpr ULONG kDecidedFlags = PARAM_OFFLINE_WRITE | PARAM_UNDECIDED | PARAM_INVALID;

}  // namespace

void CqvFDT_ParameterHandlerImpl::DtmStateChanged() {
    const KnownValuesChange change(*this);
    if (!DeviceIsOnline()) return;
    for (const ParameterId id : ClearDeviceValues())
        if (HasParameter(id)) TellForgotten(id);
}

void CqvFDT_ParameterHandlerImpl::SetUserLevel(std::optional<ULONG> level) {
    const KnownValuesChange change(*this);
    m_userLevel = level;
}

bool CqvFDT_ParameterHandlerImpl::UserLevelAllows(ParameterId id) const {
    return !m_userLevel || *m_userLevel >= m_parameters.At(id).m_lAttribute1;
}

// The parameters that a relation of validity or editability names are those that the rules govern. Each is decided
// once, whichever relation names it first: the rules go by what is known, not by which value changed.
std::vector<std::pair<ParameterId, ULONG>> CqvFDT_ParameterHandlerImpl::DecideAccess() const {
    const ScopedValue deciding(m_deciding, true);
    const ScopeExit forget([this]() noexcept { m_knownWhileDeciding.clear(); });
    std::map<ParameterId, ULONG> decided;
    const auto decide = [&](ParameterId id, ULONG mask, ULONG flags) {
        ULONG& kept = decided.try_emplace(id, GetFlags(id)).first->second;
        kept = WithFlags(kept, mask, flags);
    };

    std::set<std::pair<RelationKind, ParameterId>> asked;
    for (const ParameterId source : ParameterIds()) {
        for (const auto& [kind, target] : ParseRelations(m_parameters.Referent(source).Expression())) {
            if (kind != RELATION_VALIDITY && kind != RELATION_EDITABLE) continue;
            if (!HasParameter(target) || !asked.emplace(kind, target).second) continue;

            if (kind == RELATION_VALIDITY) {
                if (const auto valid = IsParameterValid(target))
                    decide(target, PARAM_INVALID, WithFlag(0, PARAM_INVALID, !*valid));
            } else if (const auto access = GetParameterEditable(target)) {
                // What the user's level keeps closed is closed whatever the device says, and so never undecided.
                const bool allowed = UserLevelAllows(target);
                const ULONG flags = WithFlag(0, PARAM_OFFLINE_WRITE, allowed && *access == Access::Editable) |
                                    WithFlag(0, PARAM_UNDECIDED, allowed && *access == Access::Undecided);
                decide(target, PARAM_OFFLINE_WRITE | PARAM_UNDECIDED, flags);
            }
        }
    }
    return {decided.begin(), decided.end()};
}

// Everything is decided before the first control is told: telling may pump messages, and a control must only see
// where the working-out ends. A change of what is known meanwhile makes the decisions stale, and they are made again.
void CqvFDT_ParameterHandlerImpl::WorkOutAccess() noexcept {
    if (m_workingOut) {
        m_accessStale = true;
        return;
    }
    Attempt([this] {
        // Until the DTM is configured the table decides, and the set-up works everything out.
        if (StateOfTheDtm() < dsCONFIGURED) return;
        const auto alive = KeepAlive();
        const ScopedValue workingOut(m_workingOut, true);
        do {
            m_accessStale = false;
            for (const auto& [id, flags] : DecideAccess()) {
                if (m_accessStale) break;
                if (!HasParameter(id)) continue;
                const ULONG now = GetFlags(id), next = WithFlags(now, kDecidedFlags, flags);
                if (next == now) continue;
                // A field that was closed already, and is now closed for want of a value, changes nothing that a
                // control shows or holds.
                if ((next ^ now) == PARAM_UNDECIDED && (next & PARAM_UNDECIDED))
                    SetFlag(id, PARAM_UNDECIDED, true);
                else
                    SetParameterFlags(id, next);
            }
        } while (m_accessStale);
    });
}
