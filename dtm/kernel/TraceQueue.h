#pragma once

#include <string>
#include <vector>

#include "dtm/DtmContext.h"

// Diagnostic texts on their way to the frame, which is not ready for them before the DTM is initialised.
class TraceQueue {
public:
    explicit TraceQueue(DtmContext& dtm) noexcept : m_dtm(dtm) {}

    void Trace(const std::wstring& text);
    // Sends what has been held back. From now on nothing is.
    void FlushTraceQueue();

private:
    DtmContext& m_dtm;
    std::vector<std::wstring> m_held;
    bool m_holding = true;
};
