#include "dtm/thread/UpdateCycles.h"

#include <algorithm>

#include "parameters/ParameterFlags.h"
#include "platform/Text.h"
#include "support/ListStore.h"
#include "support/VariantConversion.h"

namespace {

constexpr ULONG kBasePeriodMs = 1000;
constexpr wchar_t kParentList[] = L"DYNAMIC_UPDATE";
constexpr wchar_t kCycleAttribute[] = L"cycle";

ULONG SecondsOf(ULONG periodMs) noexcept {
    return std::max<ULONG>(periodMs / kBasePeriodMs, 1);
}

std::wstring ListNameOf(ULONG seconds) {
    return FormatBSTR(L"UPDATE_CYCLE_%d", seconds);
}

}  // namespace

void UpdateCycles::AddCyclicParameter(ULONG parameterId, ULONG periodMs) {
    const ListStore lists(m_link.RequireDtm<IqvFDTParamList>(E_POINTER));
    if (periodMs == 0) return;
    if (!lists.Exists(kParentList)) lists.Create(kParentList, {}, {{L"baseperiod", kBasePeriodMs}});

    const ULONG seconds = SecondsOf(periodMs);
    const CFdtVariant list = ListNameOf(seconds);
    ++m_cycleMap[seconds].refCount;
    if (!lists.Exists(list)) lists.Create(list, kParentList, {{kCycleAttribute, seconds}});

    const CFdtVariant member = parameterId;
    const auto isMember = [&](const VARIANT& other) { return IsEqualVariant(other, member); };
    if (std::ranges::any_of(lists.Members(list), isMember)) return;
    lists.Add(list, {member});
    // The timer can fire between the parameters of one page; a latecomer is not to stay blank for a whole period.
    m_cycleMap[seconds].remainingMs = 0;
    MarkCyclic(parameterId, true);
}

void UpdateCycles::RemoveCyclicParameter(ULONG parameterId) {
    const ListStore lists(m_link.RequireDtm<IqvFDTParamList>(E_POINTER));
    if (!lists.Exists(kParentList)) return;

    for (const CFdtVariant& list : lists.Children(kParentList)) {
        const ULONG seconds = VariantToULong(lists.Attribute(list, kCycleAttribute));
        if (!lists.Remove(list, parameterId) || --CycleOf(seconds).refCount != 0) continue;
        m_cycleMap.erase(seconds);
        lists.Delete(list);
    }
    MarkCyclic(parameterId, false);
}

void UpdateCycles::ChangeCyclicPeriod(ULONG parameterId, ULONG periodMs) {
    RemoveCyclicParameter(parameterId);
    AddCyclicParameter(parameterId, periodMs);
    const ULONG seconds = SecondsOf(periodMs);
    CycleOf(seconds).remainingMs = seconds * kBasePeriodMs;
}

std::vector<std::wstring> UpdateCycles::OnTimer(ULONG elapsedMs) {
    std::vector<std::wstring> due;
    for (auto& [seconds, cycle] : m_cycleMap) {
        if (cycle.remainingMs > elapsedMs) {
            cycle.remainingMs -= elapsedMs;
        } else {
            cycle.remainingMs = seconds * kBasePeriodMs;
            due.push_back(ListNameOf(seconds));
        }
    }
    return due;
}

void UpdateCycles::MakeAllDue() noexcept {
    for (auto& [seconds, cycle] : m_cycleMap) cycle.remainingMs = 0;
}

UpdateCycles::SUpdateCycle& UpdateCycles::CycleOf(ULONG seconds) {
    const auto found = m_cycleMap.find(seconds);
    if (found == m_cycleMap.end()) Throw(E_FAIL);
    return found->second;
}

// In one call, on the side that owns the flags: between two calls the frame's thread may change the others.
void UpdateCycles::MarkCyclic(ULONG parameterId, bool cyclic) const {
    const auto records = m_link.RequireDtm<IqvFdtParameterInfo>(E_POINTER);
    ThrowIfFailed(records->ChangeFlag(CFdtVariant(parameterId), PARAM_CYCLIC, cyclic ? VARIANT_TRUE : VARIANT_FALSE));
}
