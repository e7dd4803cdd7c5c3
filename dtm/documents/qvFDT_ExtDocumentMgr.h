#pragma once

#include <string>
#include <vector>

#include "interfaces/DtmServices.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"

// A manual, link, program or picture that belongs to a device type.
struct ExternalDocument {
    enum class Kind { File = 1, Url, Program, Bitmap, Icon };
    enum class Classification { Help = 1, TechnicalDocumentation, OrderingInformation, Miscellaneous };
    enum class GraphicState { None, Device, Diagnosis, Oem };

    std::wstring label{};
    std::wstring help{};
    Classification classification{};
    long languageId = 0;
    Kind kind{};
    std::wstring path{};
    GraphicState graphicState{};
    std::wstring parameters{};    // a program's command line
    std::wstring deviceTypeId{};  // empty for every device type, except for an icon
};

// Describes the DTM's external documents for the DTM information of an FDT 1.2.1 frame.
class CqvFDT_ExtDocumentMgr : public virtual ComObject, public Dual<IqvFdtExtDocument> {
public:
    using Interfaces = InterfaceTable<IqvFdtExtDocument>;

    STDMETHODIMP GetDocuments(BSTR* documents, BSTR deviceTypeId) noexcept override;
    STDMETHODIMP GetDeviceBitmap(BSTR* bitmap, BSTR deviceTypeId) noexcept override;
    STDMETHODIMP GetDeviceIcon(BSTR* icon, BSTR deviceTypeId) noexcept override;

protected:
    void AddExternalDocument(ExternalDocument document) { m_documents.push_back(std::move(document)); }

private:
    std::vector<ExternalDocument> m_documents;
};
