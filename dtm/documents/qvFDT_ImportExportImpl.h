#pragma once

#include "dtm/DtmContext.h"
#include "platform/Dual.h"

// Hands the persistent values to the frame as one text, and takes such a text back.
class CqvFDT_ImportExportImpl : public virtual DtmContext, public Dual<IDtmImportExport> {
public:
    using Interfaces = InterfaceTable<IDtmImportExport>;

    STDMETHODIMP Import(IStream* stream, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Export(IStream* stream, VARIANT_BOOL* ok) noexcept override;

protected:
    ~CqvFDT_ImportExportImpl() = default;
};
