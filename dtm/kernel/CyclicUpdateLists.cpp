#include "dtm/kernel/CyclicUpdateLists.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::optional<ULONG> PeriodOf(const std::map<ULONG, ULONG>& periods, ULONG id) {
    const auto found = periods.find(id);
    return found == periods.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

void CyclicUpdateLists::SetCyclicUpdateList(const std::wstring& controlKey, std::span<const SParamUpdateInfo> list) {
    const PeriodsByParameter before = Union();
    PeriodsByParameter wanted;
    // A period of 0 asks for no reads.
    for (const SParamUpdateInfo& entry : list)
        if (entry.updatePeriod != 0) wanted[entry.parameterId] = entry.updatePeriod;
    if (wanted.empty())
        m_lists.erase(controlKey);
    else
        m_lists[controlKey] = std::move(wanted);
    const PeriodsByParameter after = Union();

    // The worker lists a cycle's parameters in the order in which they came, so the control's own order goes first.
    std::vector<ULONG> ids;
    const auto consider = [&](ULONG id) {
        if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
    };
    for (const SParamUpdateInfo& entry : list) consider(entry.parameterId);
    for (const auto& [id, period] : before) consider(id);

    // Posting can re-enter, so the books are settled before the first post.
    std::vector<std::pair<DtmThreadMessage, SParamUpdateInfo>> changes;
    for (const ULONG id : ids) {
        const auto was = PeriodOf(before, id), is = PeriodOf(after, id);
        if (is && !was)
            changes.emplace_back(ADD_CYCLIC_PARAMETER, SParamUpdateInfo(id, *is));
        else if (is && *is != *was)
            changes.emplace_back(CHANGE_CYCLIC_PERIOD, SParamUpdateInfo(id, *is));
        else if (was && !is)
            changes.emplace_back(REMOVE_CYCLIC_PARAMETER, SParamUpdateInfo(id, *was));
    }
    for (const auto& [message, entry] : changes) m_dtm.PostDtmMessage(message, entry.Pack());
}

CyclicUpdateLists::PeriodsByParameter CyclicUpdateLists::Union() const {
    PeriodsByParameter shortest;
    for (const auto& [control, periods] : m_lists)
        for (const auto& [id, period] : periods) {
            const auto [place, isNew] = shortest.try_emplace(id, period);
            if (!isNew) place->second = std::min(place->second, period);
        }
    return shortest;
}
