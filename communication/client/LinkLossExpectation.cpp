#include "communication/client/LinkLossExpectation.h"

void LinkLossExpectation::Confirm(ULONG answers, ULONGLONG now) noexcept {
    if (m_stage != Stage::Announced) return;
    m_stage = Stage::Confirmed;
    m_answersAtConfirmation = answers;
    m_confirmedAt = now;
}

bool LinkLossExpectation::Covers(ULONG answers, ULONGLONG now) noexcept {
    const bool survived = answers != m_answersAtConfirmation || now - m_confirmedAt >= kGraceMs;
    if (m_stage == Stage::Confirmed && survived) m_stage = Stage::None;
    return m_stage != Stage::None;
}
