#include "support/translation/TranslationFiles.h"

#include <mutex>

#include "platform/Com.h"
#include "platform/Registry.h"
#include "support/Files.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"

namespace {

constexpr wchar_t kFilesKey[] = L"Software\\Maltrey Vornak Limited\\VK-6930 FF\\Files";
constexpr wchar_t kDefaultFolder[] = L".\\htm";
constexpr wchar_t kMainFile[] = L"VK_6930_FF_Translation.xml";

// The parser honours a byte-order mark and a declared encoding. A file that it cannot decode is ANSI text.
bool LoadFileInto(const XmlDocument& document, const std::wstring& path) {
    const std::string bytes = ReadFileBytes(path);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (!bytes.empty())
        document->load(MakeByteArray({reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()}), &loaded);
    return loaded || LoadXmlInto(document, AnsiToBSTR(bytes, CP_ACP)) == S_OK;
}

LoadedTranslation LoadAndMerge(const std::wstring& mainPath, const std::vector<std::wstring>& paths) {
    const XmlDocument main = CreateXmlDocument();
    if (!LoadFileInto(main, mainPath)) return {nullptr, CqvFDTXMLHandlerImpl::GetParseError(main)};
    TranslationNode merged = TranslationNode::Read(main);
    for (const std::wstring& path : paths) {
        if (EqualsIgnoringCase(path, mainPath)) continue;
        if (const XmlDocument other = CreateXmlDocument(); LoadFileInto(other, path))
            merged.Merge(TranslationNode::Read(other));
    }
    return {std::make_shared<const TranslationNode>(std::move(merged)), {}};
}

// Changes when a file is added, removed or written.
std::wstring FingerprintOf(const std::vector<std::wstring>& paths) {
    std::wstring fingerprint;
    for (const std::wstring& path : paths) {
        WIN32_FILE_ATTRIBUTE_DATA file{};
        GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file);
        fingerprint += FormatBSTR(L"%s|%lu|%lu.%lu|", path, file.nFileSizeLow, file.ftLastWriteTime.dwHighDateTime,
                                  file.ftLastWriteTime.dwLowDateTime);
    }
    return fingerprint;
}

// The last translation that was loaded.
class TranslationCache {
public:
    std::shared_ptr<const TranslationNode> Find(const std::wstring& fingerprint) {
        const std::scoped_lock lock(m_mutex);
        return fingerprint == m_fingerprint ? m_document : nullptr;
    }

    void Keep(std::wstring fingerprint, std::shared_ptr<const TranslationNode> document) {
        const std::scoped_lock lock(m_mutex);
        m_fingerprint = std::move(fingerprint);
        m_document = std::move(document);
    }

private:
    std::mutex m_mutex;
    std::wstring m_fingerprint;
    std::shared_ptr<const TranslationNode> m_document;
};

}  // namespace

std::wstring GetTranslationFolder() {
    std::wstring folder = ReadRegistryText(HKEY_LOCAL_MACHINE, kFilesKey, L"TranslationPath").value_or(L"");
    if (folder.empty() || folder.size() >= MAX_PATH) folder = Module::Folder() + kDefaultFolder;
    if (!folder.ends_with(L'\\')) folder += L'\\';
    return folder;
}

LoadedTranslation LoadTranslationFolder(const std::wstring& folder) {
    static TranslationCache cache;
    const std::vector<std::wstring> paths = FindFiles(folder, L"*");
    std::wstring fingerprint = folder + FingerprintOf(paths);
    if (auto document = cache.Find(fingerprint)) return {std::move(document), {}};

    LoadedTranslation loaded = LoadAndMerge(JoinPath(folder, kMainFile), paths);
    cache.Keep(std::move(fingerprint), loaded.document);
    return loaded;
}
