// The way from the dialog to the DTM.

#include <algorithm>
#include <tuple>

#include "platform/Com.h"
#include "support/ValueText.h"
#include "support/VariantConversion.h"
#include "ui/binding/DeviceTurn.h"
#include "ui/binding/ParameterMap.h"
#include "ui/binding/WriteTexts.h"

namespace {

using enum DtmAccess::WriteOutcome;

constexpr long kCheckShownValue = 1;

std::wstring NotWrittenText(const std::wstring& label) {
    return FormatBSTR(L"The value of \"%s\" was not written.", label);
}

std::wstring HeldText(const std::wstring& label) {
    return FormatBSTR(
        L"The value of \"%s\" was not written: it cannot be changed at the moment, and waits in its field.", label);
}

std::wstring UnwrittenText(const std::wstring& label, DtmAccess::WriteOutcome outcome) {
    return outcome == Unanswered ? UnansweredWriteText(FormatBSTR(L"The value of \"%s\"", label))
                                 : NotWrittenText(label);
}

// Tells the user, one sentence a value, and ends the apply.
[[noreturn]] void FailUnwritten(const DtmAccess& dtm, std::span<const std::wstring> sentences) {
    std::wstring text;
    for (const std::wstring& sentence : sentences) text += (text.empty() ? L"" : L"\r\n") + sentence;
    dtm.ShowUserMessage(text, L"", MB_ICONERROR);
    Throw(E_FAIL);
}

}  // namespace

// Half-way through typing, a text may well equal the DTM's value: "1." on the way from 1.0 to 1.5.
bool ParameterMap::HoldsEdit(ULONG id) {
    return std::ranges::any_of(RowsOf(id), [](const ParameterRow& row) {
        if (!row.touched || !(row.Is(PARSTATE_EDITABLE) || row.IsClosedForAMoment())) return false;
        return row.HasEdit() || (GetFocus() == row.Control() && GetControlClass(row.Control()) == ControlClass::Edit);
    });
}

bool ParameterMap::HasEdits() const noexcept {
    return std::ranges::any_of(m_rows, [](const ParameterRow& row) { return row.HasEdit() || row.lostEdit; });
}

bool ParameterMap::HasEditsToApply() const noexcept {
    return std::ranges::any_of(m_rows, [](const ParameterRow& row) { return row.HasEditToApply() || row.lostEdit; });
}

void ParameterMap::LoseEdits() noexcept {
    for (ParameterRow& row : m_rows) row.LoseEdit();
}

bool ParameterMap::OnEdited(ParameterRow& row) {
    for (ParameterRow& sibling : RowsOf(row.parameterId)) sibling.ForgetEdit();
    row.touched = true;
    CheckParameterValue(row.parameterId);
    return row.HasEdit();
}

void ParameterMap::OnLeft(ParameterRow& row) {
    if (!row.touched || !m_dtm) return;
    if (!row.HasEdit())
        Revert(row);  // it may have missed a value meanwhile
    else if (m_mode.Is(AXDLG_IMMEDIATE))
        Commit(row);
}

std::optional<CFdtVariant> ParameterMap::ReadParameterDisplayByID(ULONG id) {
    if (std::ranges::find(m_readFromDataSet, id) != m_readFromDataSet.end()) return m_dtm.GetParameterValue(id);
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

bool ParameterMap::IsWritable(const ParameterRow& row) const {
    return row.Is(PARSTATE_EDITABLE) && (GetParameterState(row.parameterId) & PARSTATE_EDITABLE);
}

std::optional<CFdtVariant> ParameterMap::WritableValue(ULONG id) {
    if (!IsWritable(SourceRow(id)) || !CheckParameterValue(id)) return std::nullopt;
    return ReadParameterDisplayByID(id);
}

bool ParameterMap::StoreDeviceValue(ULONG id) {
    const auto value = WritableValue(id);
    if (value) m_dtm.SetDeviceValue(id, *value);
    return value.has_value();
}

// An unanswered write keeps its edit: the device may or may not hold the value, and to write it again is how the user
// learns which.
DtmAccess::WriteOutcome ParameterMap::Write(ParameterRow& row, const CFdtVariant& value, bool toDevice,
                                            Applied& applied) {
    const ULONG id = row.parameterId;
    if (!IsWritable(row)) return Failed;

    const auto outcome = toDevice                            ? m_dtm.WriteDeviceWithOutcome(id, value)
                         : m_dtm.ValidateAndStore(id, value) ? Confirmed
                                                             : Failed;
    // The value that the DTM last read may no longer be the device's.
    if (outcome == Unanswered) m_dtm.ForgetDeviceValue(id);
    if (outcome == Unanswered) KeepSentEdit(id);
    if (outcome != Confirmed) return outcome;
    (toDevice ? applied.toDevice : applied.toDataSet) = true;
    if (!m_dtm) return outcome;  // terminated while the device was being asked

    // What the user has typed during the wait is a new edit.
    if (const auto shown = ReadParameterDisplayByID(id); row.touched && !(shown && IsEqualVariant(*shown, value))) {
        CheckParameterValue(id);
    } else {
        row.ForgetEdit();
        ShowWithState(id, value, kEditMarks);
    }
    return outcome;
}

// The values are all taken first: the user can type on during the writes, and half a number must not go out with them.
// Each edit is tried, and the user hears of all that were not written at once, after those that were lost before.
// Once the device has left a write unanswered, nothing more is sent: each write would only wait out its own time. The
// edits kept back stay as they are, for another apply, and the user hears which they are after the unanswered one. An
// edit that waits in a closed field is not written, and the user hears of it last, since it is still there to write.
void ParameterMap::WriteEdits(std::span<ParameterRow> rows, Applied& applied, std::vector<std::wstring> unwritten) {
    const DtmAccess dtm = m_dtm;
    std::vector<std::tuple<ParameterRow&, std::wstring, std::optional<CFdtVariant>, bool>> edits;
    std::vector<std::wstring> held;
    for (ParameterRow& row : rows)
        if (row.HasHeldEdit())
            held.push_back(HeldText(row.Label()));
        else if (row.HasEditToApply())
            edits.emplace_back(row, row.Label(), WritableValue(row.parameterId),
                               m_dtm.IsDeviceParameter(row.parameterId) && !m_mode.InDataSetView(row));

    bool silent = false;
    std::vector<std::wstring> unsent;
    for (auto& [row, label, value, toDevice] : edits) {
        if (silent && toDevice) {
            unsent.push_back(label);
            continue;
        }
        auto outcome = Failed;
        if (value) Attempt([&] { outcome = Write(row, *value, toDevice, applied); });
        if (outcome == Confirmed) continue;
        row.lostEdit = false;
        unwritten.push_back(UnwrittenText(label, outcome));
        silent = silent || outcome == Unanswered;
    }
    if (!unsent.empty()) unwritten.push_back(UnsentValuesText(unsent));
    unwritten.insert(unwritten.end(), held.begin(), held.end());
    if (!unwritten.empty()) FailUnwritten(dtm, unwritten);
}

void ParameterMap::Apply(Applied& applied) {
    if (!m_dtm) Throw(E_POINTER);
    if (!HasEdits()) return;
    const DeviceTurn turn(m_dtm);
    if (!turn) Throw(E_PENDING);

    std::vector<std::wstring> lost;
    for (ParameterRow& row : m_rows)
        if (std::exchange(row.lostEdit, false)) lost.push_back(NotWrittenText(row.Label()));
    WriteEdits(m_rows, applied, std::move(lost));
}

void ParameterMap::Commit(ParameterRow& row) {
    if (!row.Is(PARSTATE_EDITABLE) || row.Is(PARSTATE_INVALID)) return;
    Applied applied;
    if (const DeviceTurn turn(m_dtm); turn) WriteEdits({&row, 1}, applied, {});
}
