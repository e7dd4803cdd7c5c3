// The way from the DTM to the dialog.

#include <algorithm>
#include <set>

#include "interfaces/DtmServices.h"
#include "platform/Com.h"
#include "ui/binding/DeviceTurn.h"
#include "ui/binding/ParameterMap.h"

namespace {

constexpr ULONG kEmptyValue = PARSTATE_INVALID | PARSTATE_NO_VALUE;

// A field that the DTM closes for want of a value, or that the page locks with all its others, is closed only for a
// moment, and its edit waits in it; unless a reset has taken the value under the edit along with what decides the
// field. What the device tells closes a field for good.
bool KeepsEdit(const ParameterRow& row, ULONG state) noexcept {
    if (state & PARSTATE_UNDECIDED) return !row.valueForgotten;
    return (state & (PARSTATE_EDITABLE | PARSTATE_LOCKED)) && !(state & PARSTATE_HIDDEN);
}

// A value that the device has told again is no longer one that a reset took. Only the DTM's notice of a reset says
// that one did: a value that is not known for want of an answer is not forgotten by the device.
void NoteDeviceValue(ParameterRow& row, ULONG state) noexcept {
    if (!(state & PARSTATE_NO_VALUE)) row.valueForgotten = false;
}

}  // namespace

void ParameterMap::ReadAllParameters() {
    ReadRows(false);
}

void ParameterMap::ReadStaticParameters() {
    ReadRows(true);
}

void ParameterMap::ReadRows(bool localOnly) {
    if (!m_dtm) Throw(E_INVALIDARG);
    const ScopedValue reading(m_reading, true);
    std::set<int> toldLanguage;

    for (ParameterRow& row : m_rows) {
        const HRESULT result = Attempt([&] {
            if (localOnly && m_dtm.IsDeviceParameter(row.parameterId)) return;
            if (const auto display = row.Display(); display && toldLanguage.insert(row.controlId).second)
                ThrowIfFailed(
                    Require<IqvFdtTranslationEvent>(display, E_UNEXPECTED)->OnLanguageChanged(m_mode.language));
            UpdateParameter(row);
        });
        if (!m_dtm) return;  // terminated while the device was being asked
        if (FAILED(result))
            SetParameterStateByID(
                row.parameterId,
                (row.state | PARSTATE_EDITABLE | PARSTATE_INVALID | PARSTATE_HIDDEN) & ~PARSTATE_MODIFIED);
    }
}

bool ParameterMap::ShowsDeviceValue(const ParameterRow& row) const {
    return m_mode.InOnlineView(row) && m_dtm.IsDeviceParameter(row.parameterId);
}

CFdtVariant ParameterMap::FetchValue(const ParameterRow& row) {
    const ULONG id = row.parameterId;
    if (m_mode.dtmState != dsONLINE || !ShowsDeviceValue(row)) return m_dtm.GetParameterValue(id);

    // A cyclic value arrives by itself.
    CFdtVariant value = m_dtm.GetDeviceValue(id);
    if (!value.IsEmpty() || row.updatePeriod) return value;
    return m_dtm.ReadDevice(id) ? m_dtm.GetDeviceValue(id) : m_dtm.GetParameterValue(id);
}

void ParameterMap::UpdateParameter(ParameterRow& row) {
    const ULONG id = row.parameterId;
    if (!m_dtm.Exists(id)) Throw(E_FAIL);
    const CFdtVariant value = FetchValue(row);
    if (HoldsEdit(id)) return;

    ReadParameterType(row);
    ULONG clearedBits = 0;
    if (m_mode.InDataSetView(row)) clearedBits |= PARSTATE_MODIFIED;
    // A value that the device has yet to give is not invalid, and must not keep the others from being applied.
    if (value.IsEmpty() && ShowsDeviceValue(row)) clearedBits |= PARSTATE_INVALID;
    ShowWithState(id, value, clearedBits);
}

void ParameterMap::ReadParameterType(ParameterRow& row) {
    const ScopedValue showing(m_showing, true);
    row.ReadParameterType(m_dtm);
}

void ParameterMap::ShowDataSetValue(ULONG id) {
    const bool local = !m_dtm.IsDeviceParameter(id);
    const auto follows = [&](const ParameterRow& row) {
        return local || !m_mode.Is(AXDLG_MIXED) || (row.options & PAROPT_OFFLINE);
    };
    if (std::ranges::any_of(RowsOf(id), follows) && !HoldsEdit(id))
        ShowWithState(id, m_dtm.GetParameterValue(id), PARSTATE_MODIFIED);
}

void ParameterMap::ShowDeviceValue(ULONG id) {
    const auto follows = [&](const ParameterRow& row) {
        return !m_mode.Is(AXDLG_MIXED) || (row.options & PAROPT_ONLINE);
    };
    if (!std::ranges::any_of(RowsOf(id), follows)) return;
    if (!HoldsEdit(id)) return ShowWithState(id, m_dtm.GetDeviceValue(id), kEditMarks);

    const ULONG state = GetParameterState(id);
    for (ParameterRow& row : RowsOf(id)) {
        if (!row.touched) continue;
        NoteDeviceValue(row, state);
        SetParameterState(row, WithFlags(row.state, PARSTATE_NO_VALUE, state));
    }
}

void ParameterMap::ShowWithState(ULONG id, const CFdtVariant& value, ULONG clearedBits) {
    for (ParameterRow& row : RowsOf(id)) row.LoseEdit();
    ShowParameterValue(id, value);
    SetParameterStateByID(id, (GetParameterState(id) | (value.IsEmpty() ? kEmptyValue : 0)) & ~clearedBits);
}

void ParameterMap::ShowParameterValue(ULONG id, const CFdtVariant& value) {
    const ScopedValue showing(m_showing, true);
    for (const ParameterRow& row : RowsOf(id)) {
        if (row.unitControlId)
            if (const auto unit = m_dtm.GetParameterUnit(id, m_mode.InOnlineView(row))) row.ShowUnit(*unit);
        // A button keeps its caption, and a chart is not given a point that does not exist.
        if (value.IsEmpty() && (row.Display() || IsPushButton(row.Control()))) continue;
        row.Show(value);
    }
}

void ParameterMap::RefillEnumerationControl(ULONG id) {
    const auto shown = ReadParameterDisplayByID(id);
    for (ParameterRow& row : RowsOf(id)) ReadParameterType(row);
    if (shown) ShowParameterValue(id, *shown);
    if (HoldsEdit(id)) CheckParameterValue(id);
}

void ParameterMap::RefreshState(ULONG id) {
    ParameterRow& row = SourceRow(id);
    if (!row.touched) return SetParameterStateByID(id, GetParameterState(id));
    const ULONG state = GetEditState(id);

    // What the user has typed keeps its marks while its field is open or closed only for a moment. When the field
    // closes for good, the field shows the DTM's value again. The edit goes without a word where the user brought
    // that about, by a command of the device or by its reset; otherwise it is kept as lost, and the next Apply says so.
    NoteDeviceValue(row, state);
    if (KeepsEdit(row, state)) return SetParameterStateByID(id, (state & ~kEditMarks) | (row.state & kEditMarks));
    if (row.valueForgotten || DeviceTurn::IsTaken(m_dtm)) row.ForgetEdit();
    ShowDtmValue(row);
}

void ParameterMap::OnDeviceReset() {
    for (ParameterRow& row : m_rows)
        if (row.touched && (GetParameterState(row.parameterId) & PARSTATE_NO_VALUE)) row.valueForgotten = true;
}

void ParameterMap::Revert(ParameterRow& row) {
    row.ForgetEdit();
    ShowDtmValue(row);
}

void ParameterMap::ShowDtmValue(const ParameterRow& row) {
    const ULONG id = row.parameterId;
    if (ShowsDeviceValue(row))
        ShowWithState(id, m_dtm.GetDeviceValue(id), kEditMarks);
    else
        ShowWithState(id, m_dtm.GetParameterValue(id), PARSTATE_MODIFIED);
}
