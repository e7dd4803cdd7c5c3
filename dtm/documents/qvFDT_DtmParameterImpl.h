#pragma once

#include <string>

#include "dtm/DtmContext.h"
#include "platform/Dual.h"
#include "support/xml/XmlDocument.h"

// The parameter document: the tag, the bus address and the exported variables, as the frame reads and writes them.
class CqvFDT_DtmParameterImpl : public virtual DtmContext, public Dual<IDtmParameter> {
public:
    using Interfaces = InterfaceTable<IDtmParameter>;

    STDMETHODIMP GetParameters(BSTR parameterPath, BSTR* document) noexcept override;
    STDMETHODIMP SetParameters(BSTR parameterPath, BSTR document, VARIANT_BOOL* ok) noexcept override;

protected:
    ~CqvFDT_DtmParameterImpl() = default;

private:
    std::wstring DocumentWithoutVariables();
    // Throws for a document that is rejected, and has then changed nothing.
    void ApplyExportedVariables(const XmlDocument& document);
};
