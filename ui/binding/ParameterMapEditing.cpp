// The way from the dialog to the DTM.

#include <algorithm>

#include "platform/Com.h"
#include "support/ValueText.h"
#include "support/VariantConversion.h"
#include "ui/binding/DeviceTurn.h"
#include "ui/binding/ParameterMap.h"

namespace {

constexpr long kCheckShownValue = 1;

// The modified bit alone may be the DTM's own, and the control then shows a rounded value or a mere default.
bool IsChangedByUser(const ParameterRow& row) noexcept {
    return row.touched && row.Is(PARSTATE_MODIFIED);
}

}  // namespace

// Half-way through typing, a text may well equal the DTM's value: "1." on the way from 1.0 to 1.5.
bool ParameterMap::HoldsEdit(ULONG id) {
    return std::ranges::any_of(RowsOf(id), [](const ParameterRow& row) {
        if (!row.touched || !row.Is(PARSTATE_EDITABLE)) return false;
        return row.Is(kEditMarks) ||
               (GetFocus() == row.Control() && GetControlClass(row.Control()) == ControlClass::Edit);
    });
}

bool ParameterMap::HasEdits() const noexcept {
    return std::ranges::any_of(m_rows, [](const ParameterRow& row) { return row.touched && row.Is(kEditMarks); });
}

bool ParameterMap::HasModifiedRows() const noexcept {
    return std::ranges::any_of(m_rows, IsChangedByUser);
}

bool ParameterMap::OnEdited(ParameterRow& row) {
    for (ParameterRow& sibling : RowsOf(row.parameterId)) sibling.touched = &sibling == &row;
    CheckParameterValue(row.parameterId);
    return row.Is(kEditMarks);
}

void ParameterMap::OnLeft(ParameterRow& row) {
    if (!row.touched || !m_dtm) return;
    if (!row.Is(kEditMarks))
        Revert(row);  // it may have missed a value meanwhile
    else if (m_mode.Is(AXDLG_IMMEDIATE))
        Commit(row);
}

std::optional<CFdtVariant> ParameterMap::ReadParameterDisplayByID(ULONG id) {
    const ParameterRow& row = SourceRow(id);
    if (!row.controlId) return m_dtm.GetParameterValue(id);
    return row.Read(m_dtm.GetParameterDataType(id));
}

bool ParameterMap::CheckParameterValue(ULONG id) {
    const ParameterRow& row = SourceRow(id);
    if (row.Is(PARSTATE_HIDDEN)) return false;

    ULONG state = row.state;
    if (const auto value = ReadParameterDisplayByID(id)) {
        if (row.Is(PARSTATE_EDITABLE)) state = (state & ~kEditMarks) | (m_dtm.Validate(id, *value) & kEditMarks);
        if (ShowsDeviceValue(row)) {
            // The default that stands in for a value never read says nothing about the device.
            const bool same =
                !(m_dtm.Flags(id) & PARAM_DEVICE_ERROR) &&
                IsSameValue(*value, m_dtm.GetDeviceValue(id), m_dtm.GetParameterDataType(id), m_mode.language);
            state = WithFlag(state, PARSTATE_MODIFIED, !same);
        }
    } else {
        state |= PARSTATE_INVALID;
    }
    SetParameterStateByID(id, state);
    return !(state & PARSTATE_INVALID);
}

bool ParameterMap::ValidateInput() {
    const auto row = std::ranges::find_if(m_rows, [](const ParameterRow& candidate) {
        return candidate.controlId && candidate.Is(PARSTATE_INVALID) && candidate.Is(PARSTATE_EDITABLE) &&
               !candidate.Is(PARSTATE_HIDDEN);
    });
    if (row == m_rows.end()) return true;

    if (const auto display = row->Display()) {
        VARIANT_BOOL invalid = VARIANT_TRUE;
        ThrowIfFailed(display->CheckValue(kCheckShownValue, CFdtVariant(row->parameterId), &invalid));
        return !invalid;
    }
    SetFocus(row->Control());
    SendMessageW(row->Control(), EM_SETSEL, 0, -1);
    return false;
}

std::optional<CFdtVariant> ParameterMap::WritableValue(ULONG id) {
    const ParameterRow& row = SourceRow(id);
    if (!row.Is(PARSTATE_EDITABLE) || !(GetParameterState(id) & PARSTATE_EDITABLE) || !CheckParameterValue(id))
        return std::nullopt;
    return ReadParameterDisplayByID(id);
}

bool ParameterMap::StoreDeviceValue(ULONG id) {
    const auto value = WritableValue(id);
    if (value) m_dtm.SetDeviceValue(id, *value);
    return value.has_value();
}

bool ParameterMap::Write(ParameterRow& row, Applied& applied) {
    const ULONG id = row.parameterId;
    const auto value = WritableValue(id);
    if (!value) return false;

    const bool toDevice = m_dtm.IsDeviceParameter(id) && !m_mode.InDataSetView(row);
    if (!(toDevice ? m_dtm.WriteDevice(id, *value) : m_dtm.ValidateAndStore(id, *value))) return false;
    (toDevice ? applied.toDevice : applied.toDataSet) = true;
    if (!m_dtm) return true;  // terminated while the device was being asked

    // What the user has typed during the wait is a new edit.
    if (const auto shown = ReadParameterDisplayByID(id); shown && IsEqualVariant(*shown, *value))
        ShowWithState(id, *value, kEditMarks);
    else
        CheckParameterValue(id);
    return true;
}

void ParameterMap::WriteOrComplain(ParameterRow& row, Applied& applied) {
    const DtmAccess dtm = m_dtm;
    const std::wstring label = row.Label();
    if (Attempt([&] { return Write(row, applied) ? S_OK : E_FAIL; }) == S_OK) return;
    dtm.ShowUserMessage(FormatBSTR(L"The value of \"%s\" was not written.", label), L"", MB_ICONERROR);
    Throw(E_FAIL);
}

void ParameterMap::Apply(Applied& applied) {
    if (!m_dtm) Throw(E_POINTER);
    if (!HasModifiedRows()) return;

    const DeviceTurn turn(m_dtm);
    if (!turn) Throw(E_PENDING);
    for (ParameterRow& row : m_rows)
        if (IsChangedByUser(row)) WriteOrComplain(row, applied);
}

void ParameterMap::Commit(ParameterRow& row) {
    if (!row.Is(PARSTATE_EDITABLE) || !IsChangedByUser(row) || row.Is(PARSTATE_INVALID)) return;
    Applied applied;
    if (const DeviceTurn turn(m_dtm); turn) WriteOrComplain(row, applied);
}
