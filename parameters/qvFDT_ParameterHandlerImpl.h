#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interfaces/DtmEvents.h"
#include "interfaces/DtmState.h"
#include "interfaces/Parameters.h"
#include "parameters/ControlNotifier.h"
#include "parameters/ParamCollection.h"
#include "parameters/ParameterBlock.h"
#include "parameters/ParameterHandlerOwner.h"
#include "parameters/RelationEngine.h"
#include "platform/Com.h"

struct ExportOptions {
    const wchar_t* progressText = nullptr;
    bool persistentOnly = false;
    bool changedOnly = false;
};

// What a rule of the device makes of a parameter that it governs.
enum class Access {
    Editable,
    Closed,     // by what is known
    Undecided,  // closed, for want of a value that decides it
};

// The only way to the DTM's parameters. The C++ operations throw ComError, E_INVALIDARG for an unknown id.
// Storing a value calls the frame and the open controls, and device access pumps messages: both can re-enter.
class CqvFDT_ParameterHandlerImpl : public virtual ComObject,
                                    public virtual ParameterHandlerOwner,
                                    public Dual<IqvFdtParameterHandler4>,
                                    public Dual<IqvFdtParameterInfo>,
                                    public Dual<IqvFdtDeviceValues>,
                                    public Dual<IqvFdtParameterValidation>,
                                    public Dual<IqvFdtParametersImportExport>,
                                    public Dual<IqvFdtOnlineParameter> {
public:
    using Interfaces = InterfaceTable<IqvFdtParameterHandler4, IqvFdtParameterInfo, IqvFdtDeviceValues,
                                      IqvFdtParameterValidation, IqvFdtParametersImportExport, IqvFdtOnlineParameter>;

    // IqvFdtParameterHandler4
    STDMETHODIMP ReadDeviceParameter(VARIANT id, VARIANT_BOOL* sent) noexcept override;
    STDMETHODIMP WriteDeviceParameter(VARIANT id, VARIANT value, VARIANT_BOOL* sent) noexcept override;
    STDMETHODIMP GetParameterVariant(VARIANT id, VARIANT* value, BSTR* name, VARTYPE* type, VARIANT* minimum,
                                     VARIANT* maximum, VARIANT* defaultValue, VARIANT* flags) noexcept override;
    STDMETHODIMP SetDeviceParameterResult(VARIANT_BOOL ok, VARIANT id, VARIANT value, BSTR errorText) noexcept override;
    STDMETHODIMP GetParameterAddress(VARIANT id, VARIANT* address) noexcept override;
    STDMETHODIMP SetParameterVariant(VARIANT id, VARIANT* value, VARIANT* flags) noexcept override;
    STDMETHODIMP GetParameterValue(VARIANT id, VARIANT* value) noexcept override;
    STDMETHODIMP SetParameterValue(VARIANT id, VARIANT value) noexcept override;
    STDMETHODIMP SetParameterAddress(VARIANT id, VARIANT address) noexcept override;
    STDMETHODIMP GetParameterKind(VARIANT id, VARIANT* kind) noexcept override;
    STDMETHODIMP IsAvailable(VARIANT_BOOL* available) noexcept override;
    STDMETHODIMP LoadParameters(IUnknown* stream, VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP SaveParameters(IUnknown* stream, VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP UploadParameters(BSTR parameterPath, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP DownloadParameters(BSTR parameterPath, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP CancelTransfer(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ReadDeviceParameterSync(VARIANT id, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP WriteDeviceParameterSync(VARIANT id, VARIANT value, VARIANT_BOOL* ok) noexcept override;

    // IqvFdtParameterInfo
    STDMETHODIMP GetParameterCount(VARIANT* count) noexcept override;
    STDMETHODIMP GetParameterId(VARIANT position, VARIANT* id) noexcept override;
    STDMETHODIMP GetInfo(VARIANT id, VARIANT mask, VARIANT* value) noexcept override;
    STDMETHODIMP SetInfo(VARIANT id, VARIANT mask, VARIANT value) noexcept override;
    STDMETHODIMP ChangeFlag(VARIANT id, long flag, VARIANT_BOOL set) noexcept override;

    // IqvFdtDeviceValues
    STDMETHODIMP ForgetDeviceValues() noexcept override;

    // IqvFdtParameterValidation
    STDMETHODIMP ValidateValue(VARIANT id, VARIANT value, long* flags) noexcept override;
    STDMETHODIMP ValidateAndStore(VARIANT id, VARIANT value, VARIANT_BOOL* ok) noexcept override;

    // IqvFdtParametersImportExport
    STDMETHODIMP ExportParameters(BSTR* text) noexcept override;
    STDMETHODIMP ImportParameters(BSTR text) noexcept override;

    // IqvFdtOnlineParameter
    STDMETHODIMP UploadParameters(BSTR parameterPath, BSTR invokeId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP DownloadParameters(BSTR parameterPath, BSTR invokeId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP CancelTransfer(BSTR name, VARIANT_BOOL* ok) noexcept override;

    // Records. These are resolved copies in ascending id order, so a walk survives whatever it sets off.
    std::vector<ParInfo> Records() const;
    ParInfo GetResolvedParameterInfo(ParameterId id) const { return m_parameters.GetResolvedInfo(id); }
    std::vector<ParameterId> ParameterIds() const { return m_parameters.Ids(); }
    bool HasParameter(ParameterId id) const noexcept { return m_parameters.Contains(id); }
    void AddParameter(ParInfo record);
    void RemoveParameter(ParameterId id);
    void RemoveAllParameters();

    // Single members, raw: nothing is converted, marked or announced.
    CFdtVariant GetValue(ParameterId id) const { return m_parameters.Referent(id).m_vValue; }
    CFdtVariant GetDeviceValue(ParameterId id) const { return m_parameters.Referent(id).m_vDeviceValue; }
    ULONG GetFlags(ParameterId id) const { return m_parameters.Referent(id).m_lFlags; }
    void SetFlag(ParameterId id, ULONG flag, bool set);
    CFdtVariant GetMember(ParameterId id, ParameterMember member) const { return m_parameters.GetMember(id, member); }
    void SetMember(ParameterId id, ParameterMember member, const CFdtVariant& value);
    // A new link begins: no device value is known, and none counts as forgotten. Tells nobody; gives the parameters
    // whose value it took.
    std::vector<ParameterId> ClearDeviceValues();

    // Stores a data-set value with all that follows from it: audit entry, modified mark, notifications, relations.
    void StoreValue(ParameterId id, const CFdtVariant& value);
    // Also tells the open controls.
    void SetParameterFlags(ParameterId id, ULONG flags);
    // The flags that the parameter would have with that value.
    ULONG FlagsWithValue(ParameterId id, const VARIANT& value) const;
    // Sets or clears PARAM_RANGE_ERROR as the parameter's limits judge the value.
    void FlagRange(ParameterId id, const VARIANT& value);
    // Brings PARAM_RANGE_ERROR in line with the data-set value.
    void RevalidateParameter(ParameterId id) { FlagRange(id, GetValue(id)); }
    // The value's labels, or else the value as text; escaped for XML.
    std::wstring GetEnumerationText(ParameterId id, const VARIANT& value) const;
    void TranslateEnumeration(ParameterId id);
    // Applies every parameter's relations, without reading from the device.
    void RecalculateRelations(ValueSource changed);

    // What is known has changed, and everything that follows from it is worked out afresh when the outermost of these
    // ends: which parameters may be edited and which apply. Until then the controls hear of no such change, so they
    // never see a step on the way. The working-out tells the controls, which may pump messages.
    class [[nodiscard]] KnownValuesChange {
    public:
        explicit KnownValuesChange(CqvFDT_ParameterHandlerImpl& handler) noexcept : m_handler(handler) {
            ++m_handler.m_changes;
        }
        KnownValuesChange(const KnownValuesChange&) = delete;
        KnownValuesChange& operator=(const KnownValuesChange&) = delete;
        ~KnownValuesChange() {
            if (--m_handler.m_changes == 0) m_handler.WorkOutAccess();
        }

    private:
        CqvFDT_ParameterHandlerImpl& m_handler;
    };
    // The DTM has come online or gone offline. A link that comes up knows nothing of what the last one read, so what
    // that one left counts as never read, and the open controls are told of each value that goes.
    void DtmStateChanged();
    // The relations open nothing that the user's level keeps closed. No level closes anything. Set before the DTM is
    // configured, as Config sets it, this works nothing out: the level holds from the working-out of the configured
    // DTM on, which Config makes next.
    void SetUserLevel(std::optional<ULONG> level);

    DataSetState GetDataSetState() const noexcept { return m_dataSetState; }
    void SetDataSetState(DataSetState state);
    HRESULT NotifyControls(Notification command, const CFdtVariant& argument) const {
        return m_controls.NotifyControls(command, argument);
    }

    // The stored data set. To load in two steps, read and apply when all else is read too.
    void SetBlockFormat(ParameterBlockFormat format) noexcept { m_blockFormat = format; }
    ParameterBlock ReadBlock(IStream* stream, ParameterBlockFormat format) const {
        return ReadParameterBlock(stream, format, m_parameters);
    }
    void ApplyParameterBlock(const ParameterBlock& block);

    // The PARAMETERS text; empty when no parameter qualifies.
    std::wstring ExportParametersText(const ExportOptions& options);
    // Whether a persistent value has changed. Throws E_FAIL for a text that does not load.
    bool ImportParametersDocument(std::wstring_view document, const wchar_t* progressText = nullptr);
    // The whole of IFdtEvents::OnParameterChanged.
    HRESULT ImportChangeDocument(std::wstring_view document);

    // Transfers. All of them pump messages, and throw E_ABORT when they are cancelled.
    bool IsCancelFlagSet() const noexcept { return m_cancelled; }
    void SetCancelFlag(bool cancelled) noexcept { m_cancelled = cancelled; }
    // Hold the result around a list read that has its own modification bracket.
    ScopedValue<bool> MarkTransferRunning() { return {m_transferRunning, true}; }
    // The key of the list, which is made from the parameters' flags when it is missing.
    CFdtVariant GetUploadList();
    CFdtVariant GetDownloadList();
    void UploadParameterGroup(const CFdtVariant& listKey, const std::wstring& cancelName);
    void DownloadParameterGroup(const CFdtVariant& listKey, const std::wstring& cancelName);
    // Reads device values and leaves the data set alone.
    void ReadParameterGroupQuiet(const CFdtVariant& listKey, const std::wstring& cancelName);

protected:
    CqvFDT_ParameterHandlerImpl();
    ~CqvFDT_ParameterHandlerImpl() = default;

    long StateOfTheDtm() const;
    bool DeviceIsOnline() const;
    // Every update and relation of the parameter has its turn; the last failure is the result.
    HRESULT EvaluateExpression(ParameterId id, ValueSource changed);

    // Evaluates nothing. An empty value forgets a known one.
    void SetDeviceValue(ParameterId id, const CFdtVariant& value);
    // The device value, or nothing when it was never read on this link or has been forgotten since; a forgotten one
    // also when only another name of its bits is forgotten. The bits of a record are known or not known as a whole.
    struct DeviceKnowledge {
        CFdtVariant value;
        bool forgotten = false;
    };
    DeviceKnowledge KnownDeviceValue(ParameterId id) const;

    // The device's rules: whether a parameter that a relation of validity or of editability names applies, and
    // whether it may be edited, from what is known now; never from the order in which it came to be known. An empty
    // answer leaves the flag as it is. They pump no messages.
    virtual std::optional<bool> IsParameterValid(ParameterId) const { return std::nullopt; }
    virtual std::optional<Access> GetParameterEditable(ParameterId) const { return std::nullopt; }
    // A value has changed in the device (the data set's, for DataSet), or has been forgotten. For the facts that only
    // an event can teach the rules.
    virtual void KnownValueChanged(ParameterId, ValueSource, const CFdtVariant& /*before*/) {}
    // Every device value has been forgotten at once, at a new link or after a reset: nothing that the device told
    // before tells what it holds now.
    virtual void OnDeviceValuesForgotten() {}
    virtual CFdtVariant GetRelatedEnumeration(const Relation&) { return {}; }
    virtual CFdtVariant GetRelatedValue(const Relation& relation) { return ChangedValueOf(relation); }
    // The default, limit, unit, scaling, multiplier or offset, as the relation's kind says.
    virtual CFdtVariant GetRelatedSetting(const Relation& relation);

private:
    enum class Direction { Read, Write };

    // qvFDT_ParameterHandlerImpl.cpp
    static ParameterId IdOf(const VARIANT& id);
    HRESULT RaiseEvent(DtmEvent event, const CFdtVariant& data) const;
    HRESULT GetPrivateProperty(ParameterId id, const std::wstring& name, VARIANT* value) const;
    HRESULT SetPrivateProperty(ParameterId id, const std::wstring& name, const VARIANT& value);

    // ParameterValues.cpp
    bool SetParameterValueCore(ParameterId id, const CFdtVariant& value, bool markChanged);
    void AuditValueChange(const std::wstring& name, const CFdtVariant& from, const CFdtVariant& to) const;
    bool CheckAndStore(ParameterId id, const VARIANT& value);
    HRESULT NotifyParameterAction(ParameterId id, HookType type);

    // ImportExport.cpp
    bool ImportValue(ParameterId id, const CFdtVariant& value);

    // DeviceAccess.cpp
    template <class Client, auto Read>
    HRESULT ReadThrough(const VARIANT& id, VARIANT_BOOL* done);
    bool StoreInsteadOfWriting(ParameterId id, const VARIANT& value, bool pending);
    void StoreDeviceValue(ParameterId id, const VARIANT& value);
    void ForgetDeviceValue(ParameterId id);
    // Tells nobody; false when the parameter was unread already.
    bool MarkUnread(ParameterId id);
    void TellForgotten(ParameterId id);
    // The parameters that name the same bits of the same record, the id among them.
    std::vector<ParameterId> NamesOfTheSameBits(ParameterId id) const;

    // AccessWorkingOut.cpp
    void WorkOutAccess() noexcept;
    // Each governed parameter with its flags as the rules decide them.
    std::vector<std::pair<ParameterId, ULONG>> DecideAccess() const;
    bool UserLevelAllows(ParameterId id) const;

    // GroupTransfer.cpp
    CFdtVariant TransferList(const wchar_t* name, ULONG access);
    void RequireTransferAllowed() const;
    void TransferAudited(Direction direction, const CFdtVariant& listKey, const std::wstring& cancelName);
    void TransferGroup(Direction direction, const CFdtVariant& listKey, const std::wstring& cancelName,
                       bool withDataSet);

    // RelationEffects.cpp
    HRESULT EvaluateRelations(ParameterId id, ValueSource changed, HRESULT (RelationEngine::*raise)(const Relation&));
    void ApplyRelation(const Relation& relation);
    void ApplyEnumerationRelation(const Relation& relation);
    void ApplyValueRelation(const Relation& relation);
    void ApplyUnitRelation(const Relation& relation);
    void ApplySettingRelation(const Relation& relation, const CFdtVariant& mask);
    CFdtVariant ChangedValueOf(const Relation& relation) const;

    CParamCollection m_parameters;
    ControlNotifier m_controls;
    RelationEngine m_relations;
    DataSetState m_dataSetState = DataSetState::Default;
    ParameterBlockFormat m_blockFormat;
    bool m_cancelled = false;
    bool m_transferRunning = false;
    bool m_relationsSuspended = false;
    bool m_recalculating = false;
    std::set<ParameterId> m_forgotten;
    std::optional<ULONG> m_userLevel;
    // The depth of KnownValuesChange; whether the working-out is telling the controls; whether what is known has
    // changed while it did, so that its decisions are stale.
    unsigned m_changes = 0;
    bool m_workingOut = false;
    bool m_accessStale = false;
    // What the rules learn of the device while they decide, which nothing changes meanwhile; empty otherwise.
    mutable std::map<ParameterId, DeviceKnowledge> m_knownWhileDeciding;
    mutable bool m_deciding = false;
};
