#pragma once

#include <map>
#include <span>
#include <string>

#include "dtm/DtmContext.h"
#include "support/PackedRecords.h"

// What each open control wants read again and again. The worker thread keeps one list for them all, so it hears only
// how their union changes: a parameter stays in it, at the shortest period asked for, while any control asks for it.
class CyclicUpdateLists {
public:
    explicit CyclicUpdateLists(DtmContext& dtm) noexcept : m_dtm(dtm) {}

    void SetCyclicUpdateList(const std::wstring& controlKey, std::span<const SParamUpdateInfo> list);

private:
    using PeriodsByParameter = std::map<ULONG, ULONG>;

    PeriodsByParameter Union() const;

    DtmContext& m_dtm;
    std::map<std::wstring, PeriodsByParameter> m_lists;
};
