#include "support/xml/qvFDTXMLHandlerImpl.h"

#include "platform/Com.h"
#include "platform/Registry.h"
#include "support/Files.h"

namespace {

constexpr wchar_t kSchemaPathsKey[] = L"Software\\Quorvel system\\qv FDT Toolkit\\XML\\SchemaPaths";
constexpr size_t kLongestRegistryFolder = 511;
constexpr HRESULT kResourceNotFound = static_cast<HRESULT>(0x800C0006);

struct ParseError {
    long code = 0, line = 0, column = 0;
    std::wstring reason;
};

ParseError ParseErrorOf(const XmlDocument& document) {
    ComPtr<IXMLDOMParseError> source;
    ThrowIfFailed(document->get_parseError(&source));
    if (!source) Throw(E_FAIL);
    ParseError error;
    Bstr reason;
    source->get_errorCode(&error.code);
    source->get_line(&error.line);
    source->get_linepos(&error.column);
    source->get_reason(reason.Receive());
    error.reason = reason.Text();
    return error;
}

std::vector<std::wstring> FileNamesIn(std::wstring_view reason) {
    constexpr std::wstring_view kEnding = L".xml", kDelimiters = L"\t\n\r \"'*/:<>?\\|";
    std::vector<std::wstring> names;
    for (size_t ending; (ending = reason.find(kEnding)) != reason.npos;) {
        const size_t start = reason.find_last_of(kDelimiters, ending) + 1, end = ending + kEnding.size();
        names.emplace_back(reason.substr(start, end - start));
        reason.remove_prefix(std::min(end + 1, reason.size()));
    }
    return names;
}

}  // namespace

HRESULT CqvFDTXMLHandlerImpl::InitializeSchemaCache(const std::wstring& folder) try {
    m_folder = folder;
    if (!m_cache)
        Check(Attempt([&] { m_cache = CreateByClassId<IXMLDOMSchemaCollection>(ClassIdOf(L"Msxml2.XMLSchemaCache")); }),
              L"::InitializeSchemaCache\nXMLSchemaCache creation failed!\nHRESULT = %08X");

    for (const wchar_t* file : m_schemaFiles)
        if (const HRESULT result = GetSchemaFolder(file); result != S_OK)
            m_trace(
                FormatBSTR(L"::InitializeSchemaCache\nProblems while loading schema \"%s\".\n"
                           L"IXMLDOMSchemaCollection->add() returns %08X.",
                           file, result));
    return S_OK;
}
CATCH_AS_HRESULT

XmlDocument CqvFDTXMLHandlerImpl::LoadXMLDocument(std::wstring_view xml) {
    if (!m_cache) Throw(E_POINTER);

    XmlDocument document;
    Check(Attempt([&] { document = CreateXmlDocument(); }),
          L"::LoadXMLDocument\nCoCreateInstance on IXMLDOMDocument failed!\n(CODE == %08X)");
    Check(document->putref_schemas(Variant(m_cache.Get())),
          L"::LoadXMLDocument\nIXMLDOMDocument2->putref_schemas() returns %08X\n");
    // An "x-schema:" namespace counts as an external.
    document->put_resolveExternals(VARIANT_TRUE);
    document->put_validateOnParse(VARIANT_TRUE);

    while (Check(LoadXmlInto(document, xml), L"::LoadXMLDocument\nIXMLDOMDocument2->loadXML() returns %08X\n") !=
           S_OK) {
        ParseError error;
        Check(Attempt([&] { error = ParseErrorOf(document); }),
              L"CqvFDTXMLHandlerImpl::GetParseError\nget_parseError on IXMLDOMDocument failed!\n(CODE == %08X)");
        if (LoadMissingSchema(error.code, error.reason)) continue;

        // A frame need not bring the schemas. Nothing relies on validation, so being well formed is then enough.
        if (error.code == kResourceNotFound)
            if (XmlDocument unvalidated = LoadXmlString(xml)) return unvalidated;
        m_trace(L"::LoadXMLDocument (ParseError)\n" + GetParseError(document));
        return nullptr;
    }
    return document;
}

bool CqvFDTXMLHandlerImpl::LoadMissingSchema(HRESULT errorCode, std::wstring_view reason) {
    if (errorCode != kResourceNotFound) return false;
    const size_t known = m_added.size();
    for (const std::wstring& name : FileNamesIn(reason))
        if (FAILED(AddSchema(m_folder, name))) return false;
    return m_added.size() > known;
}

std::wstring CqvFDTXMLHandlerImpl::GetParseError(const XmlDocument& document) {
    const ParseError error = ParseErrorOf(document);
    return FormatBSTR(L"Error 0x%08x\nLine %ld, Column %ld\n\n", error.code, error.line, error.column) + error.reason;
}

HRESULT CqvFDTXMLHandlerImpl::GetSchemaFolder(const std::wstring& schemaFile) {
    if (AddSchema(m_folder, schemaFile) == S_OK) return S_OK;

    const auto fallback = ReadRegistryText(HKEY_LOCAL_MACHINE, kSchemaPathsKey, L"value0");
    if (!fallback || fallback->size() > kLongestRegistryFolder || AddSchema(*fallback, schemaFile) != S_OK)
        return S_FALSE;
    m_folder = *fallback;
    return S_OK;
}

HRESULT CqvFDTXMLHandlerImpl::AddSchema(const std::wstring& folder, const std::wstring& schemaFile) {
    const auto path = m_cache ? FindFileRecursive(folder, schemaFile) : std::nullopt;
    if (!path) return S_FALSE;
    RETURN_IF_FAILED(m_cache->add(Bstr(L"x-schema:" + schemaFile), Variant(*path)));
    m_added.insert(schemaFile);
    return S_OK;
}

HRESULT CqvFDTXMLHandlerImpl::Check(HRESULT result, const wchar_t* format) const {
    if (FAILED(result)) m_trace(FormatBSTR(format, result));
    return ThrowIfFailed(result);
}
