#include "communication/connection/ListTransfers.h"

#include <algorithm>

#include "interfaces/DtmCore.h"
#include "interfaces/DtmEvents.h"
#include "parameters/ParameterFlags.h"
#include "platform/SafeArray.h"
#include "platform/Scope.h"
#include "support/PackedRecords.h"
#include "support/translation/TranslatedText.h"

namespace {

// The DTM's progress display, for as long as this lives.
class Progress {
public:
    explicit Progress(IUnknown* dtm)
        : m_events(Query<IqvFdtDtmEvents>(dtm)),
          m_text(TranslatedText(dtm, L"localization/StringList/Communication_Progress").value_or(L" ")) {
        SendProgressEvent({m_text, 0, true});
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() { SendProgressEvent({}); }

    void Advance(size_t done, size_t total) {
        const auto percent = static_cast<short>(done * 100 / total);
        if (percent <= m_percent) return;
        m_percent = percent;
        SendProgressEvent({m_text, percent, true});
    }

private:
    void SendProgressEvent(const SProgressEvent& event) const noexcept {
        if (m_events) Attempt([&] { return m_events->OnDtmEvent(CFdtVariant(LONG{DTMEVT_PROGRESS}), event.Pack()); });
    }

    ComPtr<IqvFdtDtmEvents> m_events;
    std::wstring m_text;
    short m_percent = 0;
};

}  // namespace

HRESULT ListTransfers::TransferRequests(std::span<const ProtocolRequest> requests, const TransferPlan& plan) {
    if (requests.empty()) return S_FALSE;
    const auto transfer = m_running.insert(m_running.end(), {plan.cancelName});
    const ScopeExit forget([&] { m_running.erase(transfer); });

    bool confirmed = true;
    {
        Progress progress(plan.progressTo);
        for (size_t i = 0; i < requests.size() && plan.linkIsUp(); ++i) {
            // A report starts a thread, which is best done while the bus is busy.
            const auto report = [&] { progress.Advance(i, requests.size()); };
            const ScopeExit atTheLatest(report);
            if (requests[i].document.empty()) continue;
            if (transfer->cancelled) break;
            if (SUCCEEDED(Attempt([&] { return plan.exchange(requests[i], report); }))) continue;
            confirmed = false;
            if (!plan.goOnAfterFailure) break;
        }
        confirmed = confirmed && plan.linkIsUp();
    }
    if (transfer->cancelled) return E_ABORT;
    return confirmed ? S_OK : S_FALSE;
}

bool ListTransfers::Cancel(const std::wstring& name) noexcept {
    const auto transfer = std::ranges::find(m_running, name, &SCancelName::name);
    if (name.empty() || transfer == m_running.end()) return false;
    transfer->cancelled = true;
    return true;
}

bool IsCyclicList(IUnknown* dtm, const VARIANT& listKey) {
    const auto lists = Query<IqvFDTParamList>(dtm);
    CFdtVariant values;
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (!lists || FAILED(lists->GetAttributes(listKey, MakeVariantArray({L"cycle"}), values.Receive(), &ok)))
        return false;
    return values.vt == kVariantArray && !VariantsOf(values).empty() && VariantsOf(values).front().vt != VT_EMPTY;
}

void ApplyParameterValues(IUnknown* dtm, std::span<const VARIANT> ids) {
    const auto info = Require<IqvFdtParameterInfo>(dtm, E_FAIL);
    const auto validation = Require<IqvFdtParameterValidation>(dtm, E_FAIL);
    const auto handler = Require<IqvFdtParameterHandler4>(dtm, E_FAIL);
    const auto member = [&](const VARIANT& id, ParameterMember which) {
        CFdtVariant value;
        info->GetInfo(id, CFdtVariant(which), value.Receive());
        return value;
    };

    for (const VARIANT& id : ids) {
        const CFdtVariant value = member(id, PARINFO_DEVICE_VALUE);
        // What was never read is empty, or still the default.
        if (value.IsEmpty() || member(id, PARINFO_FLAGS).ulVal & PARAM_DEVICE_ERROR) continue;
        LONG validated = 0;
        validation->ValidateValue(id, value, &validated);
        if (validated & PARAM_INVALID) continue;

        handler->SetParameterValue(id, value);
        // Storing marks a new value as changed, which the validation before it could not know.
        const ULONG changed = member(id, PARINFO_FLAGS).ulVal & PARAM_CHANGED;
        const ULONG flags = WithFlag(validated, PARAM_VALUE_PENDING, false) | changed;
        info->SetInfo(id, CFdtVariant(PARINFO_FLAGS), CFdtVariant(flags));
    }
}
