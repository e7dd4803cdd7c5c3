#include "communication/client/LinkLossExpectation.h"

void LinkLossExpectation::Confirm(ULONGLONG now) noexcept {
    if (m_stage != Stage::Announced) return;
    m_stage = Stage::Confirmed;
    m_confirmedAt = now;
}

bool LinkLossExpectation::Covers(ULONGLONG now) const noexcept {
    switch (m_stage) {
        case Stage::Announced: return true;
        case Stage::Confirmed: return now - m_confirmedAt < kGraceMs;
        case Stage::None: break;
    }
    return false;
}
