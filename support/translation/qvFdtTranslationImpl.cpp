#include "support/translation/qvFdtTranslationImpl.h"

#include "platform/Com.h"
#include "support/VariantConversion.h"
#include "support/translation/TranslationNode.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"

namespace {

constexpr std::wstring_view kLanguageListPath = L"localization/general/languages/language";
constexpr std::wstring_view kLcid = L"lcid";
constexpr long kPrimaryLanguageMask = 0xFF;

std::vector<const TranslationNode*> LanguagesOf(const TranslationNode& document) {
    auto languages = document.Select(kLanguageListPath);
    std::erase_if(languages, [](const TranslationNode* language) { return !language->Attribute(kLcid); });
    return languages;
}

const TranslationNode* FindLanguage(const TranslationNode& document, long languageId) {
    const auto languages = LanguagesOf(document);
    for (const long wanted : {languageId, languageId & kPrimaryLanguageMask}) {
        for (const TranslationNode* language : languages) {
            if (*language->Attribute(kLcid) == std::to_wstring(wanted)) return language;
        }
    }
    return nullptr;
}

}  // namespace

STDMETHODIMP IqvFdtTranslationImpl::GetText(BSTR path, BSTR* text, VARIANT_BOOL* found) noexcept try {
    RETURN_IF_NULL(text && found, E_INVALIDARG);
    *text = nullptr;
    *found = VARIANT_FALSE;
    RETURN_IF_NULL(m_pTranslationDoc, E_FAIL);
    const auto translated = m_pTranslationDoc->Text(TextOf(path), m_bsLanguageCode);
    RETURN_IF_NULL(translated, S_FALSE);
    *text = Bstr(*translated).Detach();
    *found = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP IqvFdtTranslationImpl::GetLanguageCount(long* count) noexcept try {
    RETURN_IF_NULL(count, E_POINTER);
    *count = 0;
    RETURN_IF_NULL(m_pTranslationDoc, S_FALSE);
    *count = static_cast<long>(LanguagesOf(*m_pTranslationDoc).size());
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP IqvFdtTranslationImpl::GetLanguageId(long index, long* languageId) noexcept try {
    RETURN_IF_NULL(languageId, E_POINTER);
    *languageId = 0;
    RETURN_IF_NULL(m_pTranslationDoc, S_FALSE);
    const auto languages = LanguagesOf(*m_pTranslationDoc);
    if (index < 0 || index >= std::ssize(languages)) return E_FAIL;
    *languageId = static_cast<long>(VariantToULong(CFdtVariant(*languages[index]->Attribute(kLcid))));
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP IqvFdtTranslationImpl::SetLanguage(long languageId, VARIANT_BOOL* found) noexcept try {
    RETURN_IF_NULL(found, E_POINTER);
    *found = VARIANT_FALSE;
    RETURN_IF_NULL(m_pTranslationDoc, E_FAIL);
    const TranslationNode* language = FindLanguage(*m_pTranslationDoc, languageId);
    const std::wstring* code = language ? language->Attribute(L"code") : nullptr;
    RETURN_IF_NULL(code, S_FALSE);
    m_bsLanguageCode = *code;
    *found = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP IqvFdtTranslationImpl::LoadTranslation(BSTR xml, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    const XmlDocument document = CreateXmlDocument();
    if (LoadXmlInto(document, TextOf(xml)) != S_OK) {
        ReportInvalidTranslation(CqvFDTXMLHandlerImpl::GetParseError(document));
        return E_FAIL;
    }
    m_pTranslationDoc = std::make_shared<const TranslationNode>(TranslationNode::Read(document));
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP IqvFdtTranslationImpl::HasText(BSTR path, VARIANT_BOOL* exists) noexcept try {
    RETURN_IF_NULL(exists, E_POINTER);
    *exists = VARIANT_FALSE;
    RETURN_IF_NULL(m_pTranslationDoc, E_FAIL);
    *exists = ToVariantBool(m_pTranslationDoc->Has(TextOf(path)));
    return *exists ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT

void IqvFdtTranslationImpl::ReportInvalidTranslation(const std::wstring& parseError) {
    TraceTranslation(L"Invalid translation file:\r\n" + parseError);
}
