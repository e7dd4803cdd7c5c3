#pragma once

#include <ranges>
#include <span>
#include <vector>

#include "support/PackedRecords.h"
#include "ui/binding/DialogMode.h"
#include "ui/binding/ParameterRow.h"

// Keeps the rows of one dialog and the parameters of a DTM in step, in both directions. Several rows may show one
// parameter, and an operation on an id acts on all of them. The operations throw the DTM's errors.
class ParameterMap {
public:
    // Where an apply has put values.
    struct Applied {
        bool toDevice = false;
        bool toDataSet = false;
    };

    ParameterMap(std::span<const CActXParInfo> entries, const Dialog& dialog, const DtmAccess& dtm,
                 const DialogMode& mode);

    std::span<ParameterRow> Rows() noexcept { return m_rows; }
    ParameterRow* FindByControl(int controlId) noexcept;
    bool Has(ULONG id) const noexcept;
    std::vector<ULONG> ParameterIds() const;
    std::vector<SParamUpdateInfo> UpdateList() const;

    // While these hold, a change in a control is the map's own work.
    bool IsReading() const noexcept { return m_reading; }
    bool IsShowing() const noexcept { return m_showing; }

    void BindControls();
    void ConnectDisplayControls(IUnknown* owner);
    void DisconnectDisplayControls() noexcept;

    // From the DTM to the dialog. A value that the user is editing is left alone.

    // Pumps messages while it fetches what the device has not given yet. A row that cannot be read is hidden.
    void ReadAllParameters();
    // Only the DTM's local parameters.
    void ReadStaticParameters();
    void ShowDataSetValue(ULONG id);
    void ShowDeviceValue(ULONG id);
    void ShowParameterValue(ULONG id, const CFdtVariant& value);
    void RefillEnumerationControl(ULONG id);
    void RefreshState(ULONG id);

    void SetParameterStateByID(ULONG id, ULONG state);
    void SetEditable(bool enable);
    bool EditingEnabled() const noexcept { return m_editingEnabled; }

    // From the dialog to the DTM.

    // Takes note of a change by the user. True when there is now something to apply, or to correct.
    bool OnEdited(ParameterRow& row);
    // The focus has left the row's control.
    void OnLeft(ParameterRow& row);
    // Gives up the row's edit, and shows what the DTM has.
    void Revert(ParameterRow& row);
    // Whether something that the user has typed is still to be written, to be corrected, or to be reported as lost;
    // an edit that waits in a field closed for a moment is among them. The dialog may not go over any of them unasked.
    bool HasEdits() const noexcept;
    // Whether Apply has something to do now: what waits in a closed field is not written until the field opens.
    bool HasEditsToApply() const noexcept;
    // The device has been reset, and the DTM has forgotten every value that it had read. An edit over a value that is
    // not known now went with the reset, once its field closes.
    void OnDeviceReset();
    // The dialog's window is going, and with it whatever the user has typed.
    void LoseEdits() noexcept;
    // Nothing when the content is no value of the parameter's type. Throws E_INVALIDARG for an id without a row,
    // unless the id is read from the data set.
    std::optional<CFdtVariant> ReadParameterDisplayByID(ULONG id);
    // From now on, what the rows of the parameter show is never taken for its value: the data set's is.
    void ReadFromDataSet(ULONG id) { m_readFromDataSet.push_back(id); }
    // Marks the parameter's rows modified or invalid by their content, and tells whether it is valid.
    bool CheckParameterValue(ULONG id);
    // False when an editable control holds an invalid value; it then has the focus.
    bool ValidateInput();

    // Writes the modified rows, in map order, and pumps messages meanwhile. A value that is not taken stays modified;
    // so do those that are not sent to the device once it has left a write unanswered, and those that wait in a field
    // closed for a moment. The user is told of them all in one message, and it throws E_FAIL. It fails likewise, once,
    // for edits that were lost since the last time. Throws E_PENDING while a device command is running.
    void Apply(Applied& applied);
    // Writes one row at once, if it holds a valid edit.
    void Commit(ParameterRow& row);
    // Makes the shown value the DTM's idea of the device value. False for a value that may not be written.
    bool StoreDeviceValue(ULONG id);

private:
    auto RowsOf(ULONG id) {
        return m_rows | std::views::filter([id](const ParameterRow& row) { return row.parameterId == id; });
    }
    // The row whose content counts for the parameter: the one that the user has touched, else the first.
    ParameterRow& SourceRow(ULONG id);
    bool HoldsEdit(ULONG id);
    // An unanswered write forgets the device value under its own edit, which stays for another Apply: no reset took it.
    void KeepSentEdit(ULONG id) noexcept;

    void ReadRows(bool localOnly);
    void UpdateParameter(ParameterRow& row);
    CFdtVariant FetchValue(const ParameterRow& row);
    void ReadParameterType(ParameterRow& row);
    void ShowWithState(ULONG id, const CFdtVariant& value, ULONG clearedBits);
    void ShowDtmValue(const ParameterRow& row);
    bool ShowsDeviceValue(const ParameterRow& row) const;
    ULONG GetParameterState(ULONG id) const;
    // The state that decides what becomes of an edit in the parameter's rows.
    ULONG GetEditState(ULONG id) const;
    void SetParameterState(ParameterRow& row, ULONG state);

    bool IsWritable(const ParameterRow& row) const;
    std::optional<CFdtVariant> WritableValue(ULONG id);
    // To the device, or else into the data set.
    DtmAccess::WriteOutcome Write(ParameterRow& row, const CFdtVariant& value, bool toDevice, Applied& applied);
    // Throws E_FAIL once the user has been told of the values that were not written, after the sentences given.
    void WriteEdits(std::span<ParameterRow> rows, Applied& applied, std::vector<std::wstring> unwritten);

    std::vector<ParameterRow> m_rows;  // never resized, so a row outlasts any call
    std::vector<ULONG> m_readFromDataSet;
    const DtmAccess& m_dtm;
    const DialogMode& m_mode;
    bool m_reading = false;
    bool m_showing = false;
    bool m_editingEnabled = true;
};
