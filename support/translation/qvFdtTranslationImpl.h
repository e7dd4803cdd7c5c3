#pragma once

#include <memory>
#include <string>

#include "interfaces/DtmServices.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"

class TranslationNode;

// Answers the texts of a translation document in the current language.
class IqvFdtTranslationImpl : public virtual ComObject, public Dual<IqvFdtTranslation> {
public:
    using Interfaces = InterfaceTable<IqvFdtTranslation>;

    STDMETHODIMP GetText(BSTR path, BSTR* text, VARIANT_BOOL* found) noexcept override;
    STDMETHODIMP GetLanguageCount(long* count) noexcept override;
    STDMETHODIMP GetLanguageId(long index, long* languageId) noexcept override;
    STDMETHODIMP SetLanguage(long languageId, VARIANT_BOOL* found) noexcept override;
    STDMETHODIMP LoadTranslation(BSTR xml, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP HasText(BSTR path, VARIANT_BOOL* exists) noexcept override;

protected:
    // Null until a document has been loaded.
    const std::shared_ptr<const TranslationNode>& Translation() const noexcept { return m_pTranslationDoc; }
    void SetTranslation(std::shared_ptr<const TranslationNode> document) noexcept {
        m_pTranslationDoc = std::move(document);
    }
    const std::wstring& LanguageCode() const noexcept { return m_bsLanguageCode; }

    void ReportInvalidTranslation(const std::wstring& parseError);

private:
    virtual void TraceTranslation(const std::wstring& text) = 0;

    std::shared_ptr<const TranslationNode> m_pTranslationDoc;
    std::wstring m_bsLanguageCode = L"en-us";
};
