// The data-set values on their way out to a PARAMETERS text, and back in.

#include "interfaces/Channels.h"
#include "interfaces/DtmCore.h"
#include "parameters/ParametersText.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/xml/XmlQuery.h"

namespace {

// Shows the frame how far a walk over the records has come, and clears the display at the end. Silent without a text.
class WalkProgress {
public:
    WalkProgress(const CqvFDT_ParameterHandlerImpl& handler, const wchar_t* text, size_t total)
        : m_handler(handler), m_dtm(text ? handler.Self<IqvFdtBaseDTM>() : nullptr), m_text(text), m_total(total) {}
    WalkProgress(const WalkProgress&) = delete;
    WalkProgress& operator=(const WalkProgress&) = delete;
    ~WalkProgress() {
        Attempt([this] { Show(L"", 0, false); });
    }

    void Step() {
        const size_t done = m_done++;
        const long percent = static_cast<long>(done * 100 / m_total);
        if (done == 0) {
            Show(m_text, 0, false);
        } else if (percent > m_threshold) {
            m_threshold += kPercentPerReport;
            if (!m_handler.IsCancelFlagSet()) Show(m_text, percent, true);
        }
    }

private:
    static constexpr long kPercentPerReport = 5;

    void Show(const wchar_t* text, long percent, bool running) const {
        if (m_dtm) m_dtm->ShowProgress(Bstr(text), percent, ToVariantBool(running));
    }

    const CqvFDT_ParameterHandlerImpl& m_handler;
    ComPtr<IqvFdtBaseDTM> m_dtm;
    const wchar_t* m_text;
    size_t m_total;
    size_t m_done = 0;
    long m_threshold = 0;
};

}  // namespace

STDMETHODIMP CqvFDT_ParameterHandlerImpl::ExportParameters(BSTR* text) noexcept try {
    RETURN_IF_NULL(text, E_POINTER);
    *text = nullptr;
    const std::wstring changed = ExportParametersText({.changedOnly = true});
    if (!changed.empty()) *text = Bstr(changed).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::ImportParameters(BSTR text) noexcept try {
    RETURN_IF_NULL(text, E_POINTER);
    if (ImportParametersDocument(TextOf(text))) MarkDataSetModified();
    return S_OK;
}
CATCH_AS_HRESULT

std::wstring CqvFDT_ParameterHandlerImpl::ExportParametersText(const ExportOptions& options) {
    WalkProgress progress(*this, options.progressText, m_parameters.Count());
    std::wstring elements;
    for (const ParameterId id : ParameterIds()) {
        progress.Step();
        if (options.persistentOnly && !m_parameters.At(id).m_bPersistent) continue;
        if (options.changedOnly && !(GetFlags(id) & PARAM_CHANGED)) continue;
        elements += ParameterElement(GetResolvedParameterInfo(id));
    }
    return ParametersText(elements);
}

bool CqvFDT_ParameterHandlerImpl::ImportParametersDocument(std::wstring_view document, const wchar_t* progressText) {
    const XmlDocument loaded = LoadDocument(document);
    if (!loaded) Throw(E_FAIL);
    const ParametersDocument values(loaded, m_parameters);

    WalkProgress progress(*this, progressText, m_parameters.Count());
    bool persistentChanged = false;
    for (const ParInfo& record : Records()) {
        if (const auto value = values.ValueFor(record)) {
            // Unmarked, so that the next change document does not echo it. A relation can fail after the store.
            bool changed = true;
            Attempt([&] { changed = ImportValue(record.m_lId, *value); });
            persistentChanged |= changed && record.m_bPersistent;
        }
        progress.Step();
    }
    return persistentChanged;
}

// Kept as it came, and flagged as a value that the user stores is. The flag goes first, so that the controls show the
// value with it.
bool CqvFDT_ParameterHandlerImpl::ImportValue(ParameterId id, const CFdtVariant& value) {
    FlagRange(id, value);
    return SetParameterValueCore(id, value, false);
}

HRESULT CqvFDT_ParameterHandlerImpl::ImportChangeDocument(std::wstring_view document) {
    const XmlDocument changes = LoadDocument(document);
    if (!changes) return S_FALSE;

    const HRESULT applied = Attempt([&] {
        if (const XmlNode parameters = SelectNode(changes, L"OnParameterChangedDocument/PARAMETERS")) {
            ImportParametersDocument(XmlOf(parameters));
        }
        const XmlNode channels = SelectNode(changes, L"OnParameterChangedDocument/ChannelCollection");
        const auto container = Self<IqvFdtChannelPersist>();
        if (channels && container) ThrowIfFailed(container->ReadChannelCollection(Bstr(XmlOf(channels))));
    });
    return SUCCEEDED(applied) ? S_OK : S_FALSE;
}
