#include "dtm/kernel/CyclicUpdateLists.h"

#include <algorithm>
#include <vector>

void CyclicUpdateLists::SetCyclicUpdateList(const std::wstring& controlKey, std::span<const SParamUpdateInfo> list) {
    // Posting can re-enter, so the books are settled before the first post.
    std::vector<std::pair<DtmThreadMessage, SParamUpdateInfo>> changes;
    PeriodsByParameter& stored = m_lists[controlKey];

    for (const SParamUpdateInfo& entry : list) {
        const auto [place, isNew] = stored.try_emplace(entry.parameterId, entry.updatePeriod);
        if (isNew)
            changes.emplace_back(ADD_CYCLIC_PARAMETER, entry);
        else if (std::exchange(place->second, entry.updatePeriod) != entry.updatePeriod)
            changes.emplace_back(CHANGE_CYCLIC_PERIOD, entry);
    }
    for (const auto& [id, period] : PeriodsByParameter(stored)) {
        if (std::ranges::find(list, id, &SParamUpdateInfo::parameterId) != list.end()) continue;
        changes.emplace_back(REMOVE_CYCLIC_PARAMETER, SParamUpdateInfo(id, period));
        stored.erase(id);
    }
    if (stored.empty()) m_lists.erase(controlKey);

    for (const auto& [message, entry] : changes) m_dtm.PostDtmMessage(message, entry.Pack());
}
