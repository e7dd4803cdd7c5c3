#include "dtm/translation/qvFDT_DtmTranslationImpl.h"

#include "dtm/translation/ParameterTexts.h"
#include "platform/Com.h"
#include "support/ModuleFiles.h"
#include "support/translation/TranslatedText.h"
#include "support/translation/TranslationFiles.h"

STDMETHODIMP CqvFDT_DtmTranslationImpl::LoadTranslationFiles(VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    LoadedTranslation loaded = LoadTranslationFolder(GetTranslationFolder());
    if (!loaded.document) {
        ReportInvalidTranslation(loaded.parseError);
        return E_FAIL;
    }
    SetTranslation(std::move(loaded.document));
    VARIANT_BOOL listed = VARIANT_FALSE;
    SetLanguage(kDefaultLanguageId, &listed);
    OnLanguageChanged(kDefaultLanguageId);
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_DtmTranslationImpl::IsTranslationSupported(VARIANT_BOOL* supported) noexcept {
    RETURN_IF_NULL(supported, E_POINTER);
    *supported = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP CqvFDT_DtmTranslationImpl::SelectLanguage(long languageId, VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_POINTER);
    if (languageId != Setup().languageId) return SetLanguage(languageId, ok);
    *ok = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP CqvFDT_DtmTranslationImpl::OnLanguageChanged(long) noexcept {
    const auto document = Translation();
    RETURN_IF_NULL(document, S_OK);
    Attempt([&] { ApplyParameterTexts(*document, LanguageCode(), ParameterHandler()); });
    Attempt([&] { ApplyEnumerationTexts(*document, LanguageCode(), ParameterHandler()); });
    return S_OK;
}

STDMETHODIMP CqvFDT_DtmTranslationImpl::GetAboutFile(BSTR* path) noexcept try {
    RETURN_IF_NULL(path, E_POINTER);
    *path = nullptr;
    std::wstring name = TranslatedText(ControllingUnknown(), L"localization/StringList/AboutFile").value_or(L"");
    if (name.empty()) name = L"AboutFile.htm";
    *path = Bstr(ResolveInstalledFile(GetTranslationFolder() + name)).Detach();
    return S_OK;
}
CATCH_AS_HRESULT
