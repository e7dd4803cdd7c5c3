#include "dtm/documents/qvFDT_ImportExportImpl.h"

#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/StreamRecords.h"

namespace {

std::wstring BuildExportDocument(CqvFDT_ParameterHandlerImpl& parameters) {
    return L"<?xml version=\"1.0\"?> \r\n" +
           parameters.ExportParametersText({.progressText = L"Export", .persistentOnly = true});
}

template <class Transfer>
HRESULT TransferOffline(DtmContext& dtm, IStream* stream, VARIANT_BOOL* ok, Transfer transfer) noexcept {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    if (!stream || dtm.State() != dsCONFIGURED || !dtm.IsAboveObserver()) return S_FALSE;
    const auto alive = dtm.KeepAlive();  // progress reports pump messages
    if (FAILED(Attempt(transfer))) return S_FALSE;
    *ok = VARIANT_TRUE;
    return S_OK;
}

}  // namespace

STDMETHODIMP CqvFDT_ImportExportImpl::Export(IStream* stream, VARIANT_BOOL* ok) noexcept {
    return TransferOffline(*this, stream, ok,
                           [&] { WriteStringRecord(stream, BuildExportDocument(ParameterHandler())); });
}

STDMETHODIMP CqvFDT_ImportExportImpl::Import(IStream* stream, VARIANT_BOOL* ok) noexcept {
    return TransferOffline(*this, stream, ok, [&] {
        const std::wstring document = ReadStringRecord(stream).value_or(L"");
        CqvFDT_ParameterHandlerImpl& parameters = ParameterHandler();
        const HandlerBracket modification(parameters);
        if (parameters.ImportParametersDocument(document, L"Import")) parameters.MarkDataSetModified();
    });
}
