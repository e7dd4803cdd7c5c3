#pragma once

#include <functional>
#include <set>
#include <span>

#include "support/xml/XmlDocument.h"

// Loads FDT documents against the frame's schemas, and tells its owner's trace what went wrong.
class CqvFDTXMLHandlerImpl {
public:
    using TraceSink = std::function<void(const std::wstring&)>;

    // The list of schema files must outlive the handler.
    CqvFDTXMLHandlerImpl(std::span<const wchar_t* const> schemaFiles, TraceSink trace)
        : m_schemaFiles(schemaFiles), m_trace(std::move(trace)) {}

    // Fails only when there is no cache to be had; a schema that cannot be added is traced and skipped.
    HRESULT InitializeSchemaCache(const std::wstring& folder);

    // Null, with a trace, when the text does not parse or validate. Throws E_POINTER before the cache is initialised.
    XmlDocument LoadXMLDocument(std::wstring_view xml);

    // Adds the schemas that a parse error names as not found. True when one is new, so that loading again may help.
    bool LoadMissingSchema(HRESULT errorCode, std::wstring_view reason);

    static std::wstring GetParseError(const XmlDocument& document);

    const std::wstring& SchemaFolder() const noexcept { return m_folder; }
    bool HasSchemaCache() const noexcept { return m_cache.Get() != nullptr; }

private:
    HRESULT GetSchemaFolder(const std::wstring& schemaFile);
    HRESULT AddSchema(const std::wstring& folder, const std::wstring& schemaFile);
    // Traces a failure with its format, then throws it.
    HRESULT Check(HRESULT result, const wchar_t* format) const;

    std::span<const wchar_t* const> m_schemaFiles;
    TraceSink m_trace;
    std::wstring m_folder;
    ComPtr<IXMLDOMSchemaCollection> m_cache;
    std::set<std::wstring> m_added;
};
