#pragma once

#include <map>
#include <span>
#include <string>

#include "dtm/DtmContext.h"
#include "support/PackedRecords.h"

// What each open control wants read again and again. The worker thread hears only of the differences.
class CyclicUpdateLists {
public:
    explicit CyclicUpdateLists(DtmContext& dtm) noexcept : m_dtm(dtm) {}

    void SetCyclicUpdateList(const std::wstring& controlKey, std::span<const SParamUpdateInfo> list);

private:
    using PeriodsByParameter = std::map<ULONG, ULONG>;

    DtmContext& m_dtm;
    std::map<std::wstring, PeriodsByParameter> m_lists;
};
