#include "ui/binding/ParameterMap.h"

#include <algorithm>

#include "platform/Com.h"
#include "ui/binding/StateColors.h"

static_assert(PARSTATE_EDITABLE == ULONG{PARAM_OFFLINE_WRITE} && PARSTATE_MODIFIED == ULONG{PARAM_VALUE_PENDING} &&
              PARSTATE_INVALID == ULONG{PARAM_RANGE_ERROR} && PARSTATE_HIDDEN == ULONG{PARAM_INVALID} &&
              PARSTATE_NO_VALUE == ULONG{PARAM_DEVICE_ERROR} && PARSTATE_UNDECIDED == ULONG{PARAM_UNDECIDED});

namespace {

constexpr ULONG Locked(ULONG state) noexcept {
    return (state & ~PARSTATE_EDITABLE) | PARSTATE_LOCKED;
}

constexpr ULONG Unlocked(ULONG state) noexcept {
    return (state & ~PARSTATE_LOCKED) | PARSTATE_EDITABLE;
}

}  // namespace

ParameterMap::ParameterMap(std::span<const CActXParInfo> entries, const Dialog& dialog, const DtmAccess& dtm,
                           const DialogMode& mode)
    : m_dtm(dtm), m_mode(mode) {
    m_rows.reserve(entries.size());
    for (const CActXParInfo& entry : entries) m_rows.emplace_back(entry, dialog);
}

ParameterRow* ParameterMap::FindByControl(int controlId) noexcept {
    const auto row = std::ranges::find(m_rows, controlId, &ParameterRow::controlId);
    return controlId == 0 || row == m_rows.end() ? nullptr : &*row;
}

bool ParameterMap::Has(ULONG id) const noexcept {
    return std::ranges::find(m_rows, id, &ParameterRow::parameterId) != m_rows.end();
}

ParameterRow& ParameterMap::SourceRow(ULONG id) {
    if (!Has(id)) Throw(E_INVALIDARG);
    for (ParameterRow& row : RowsOf(id))
        if (row.touched) return row;
    return RowsOf(id).front();
}

void ParameterMap::KeepSentEdit(ULONG id) noexcept {
    for (ParameterRow& row : RowsOf(id)) row.valueForgotten = false;
}

std::vector<ULONG> ParameterMap::ParameterIds() const {
    std::vector<ULONG> ids;
    for (const ParameterRow& row : m_rows) ids.push_back(row.parameterId);
    return ids;
}

std::vector<SParamUpdateInfo> ParameterMap::UpdateList() const {
    std::vector<SParamUpdateInfo> list;
    for (const ParameterRow& row : m_rows)
        if (row.updatePeriod) list.emplace_back(row.parameterId, row.updatePeriod);
    return list;
}

void ParameterMap::BindControls() {
    for (ParameterRow& row : m_rows) {
        row.CreateMarker();
        SetParameterState(row, row.state);
    }
}

void ParameterMap::ConnectDisplayControls(IUnknown* owner) {
    for (const ParameterRow& row : m_rows) {
        const auto display = row.Display();
        if (!display) continue;
        VARIANT_BOOL ok = VARIANT_FALSE;
        ThrowIfFailed(display->ConnectDtm(m_dtm.Unknown(), &ok));
        if (ok) ThrowIfFailed(display->Attach(row.controlId, owner, &ok));
        if (ok) ThrowIfFailed(display->SetParameter(row.parameterId, Bstr(row.name), Bstr(row.format), &ok));
        if (!ok) return;
    }
}

void ParameterMap::DisconnectDisplayControls() noexcept {
    VARIANT_BOOL ok;
    for (const ParameterRow& row : m_rows)
        if (const auto display = row.Display()) display->Disconnect(&ok);
}

void ParameterMap::SetParameterState(ParameterRow& row, ULONG state) {
    row.SetState(state);
    SetControlText(row.Marker(), MarkerText(row, m_mode));
}

void ParameterMap::SetParameterStateByID(ULONG id, ULONG state) {
    for (ParameterRow& row : RowsOf(id)) SetParameterState(row, state);
}

// The DTM's flags, less the right to edit where this control withholds it.
ULONG ParameterMap::GetParameterState(ULONG id) const {
    ULONG state = m_dtm.Flags(id);
    // The DTM's range error is about the data set's value, which says nothing about the device's.
    const auto showsDevice = [&](const ParameterRow& row) { return row.parameterId == id && ShowsDeviceValue(row); };
    if (m_mode.dtmState == dsONLINE && std::ranges::any_of(m_rows, showsDevice)) state &= ~PARSTATE_INVALID;

    if (m_editingEnabled || !(state & PARSTATE_EDITABLE)) return state;
    const bool localWhileOffline = m_mode.Is(AXDLG_ONLINE) && !m_mode.online && !m_dtm.IsDeviceParameter(id);
    return localWhileOffline ? state : Locked(state);
}

// While the link is lost the DTM decides the field of a device parameter by the data set, which says nothing of the
// device that an edit in it is for: the edit waits, locked with the page, until the link is back.
ULONG ParameterMap::GetEditState(ULONG id) const {
    const ULONG state = GetParameterState(id);
    const bool linkLost = m_mode.Is(AXDLG_ONLINE) && !m_mode.online && m_dtm.IsDeviceParameter(id);
    return linkLost ? Locked(state) : state;
}

void ParameterMap::SetEditable(bool enable) {
    const bool online = m_mode.controlState == csONLINE;
    const bool unlock = enable && !m_mode.dataSetLocked && m_mode.userLevel != ulOBSERVER &&
                        (m_mode.Is(AXDLG_OFFLINE) || (m_mode.ShowsDevice() && online));
    // The DTM's own parameters, such as the address, are what the user needs in order to get online.
    const bool unlockLocal = m_mode.ShowsDevice() && !online && !m_mode.dataSetLocked;
    if (!unlock && !m_dtm) return;

    m_editingEnabled = unlock;
    for (ParameterRow& row : m_rows) {
        if (unlock || (unlockLocal && !m_dtm.IsDeviceParameter(row.parameterId))) {
            // An edit that waited with the page stays as the DTM now decides its field.
            if (row.touched && row.Is(PARSTATE_LOCKED))
                RefreshState(row.parameterId);
            else if (row.Is(PARSTATE_LOCKED))
                SetParameterStateByID(row.parameterId, Unlocked(row.state));
        } else if (row.Is(PARSTATE_EDITABLE)) {
            SetParameterStateByID(row.parameterId, Locked(row.state));
        }
    }
}
