#pragma once

#include "dtm/DtmContext.h"
#include "support/translation/qvFdtTranslationImpl.h"

// Loads the DTM's translation files, and keeps the parameters' texts in the current language.
class CqvFDT_DtmTranslationImpl : public virtual DtmContext,
                                  public IqvFdtTranslationImpl,
                                  public Dual<IqvFdtDtmTranslation>,
                                  public Dual<IqvFdtTranslationEvent>,
                                  public Dual<IqvFDT_AboutInformations> {
public:
    using Interfaces = InterfaceTable<IqvFdtTranslationImpl::Interfaces, IqvFdtDtmTranslation, IqvFdtTranslationEvent,
                                      IqvFDT_AboutInformations>;

    STDMETHODIMP LoadTranslationFiles(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP IsTranslationSupported(VARIANT_BOOL* supported) noexcept override;
    STDMETHODIMP SelectLanguage(long languageId, VARIANT_BOOL* ok) noexcept override;

    STDMETHODIMP OnLanguageChanged(long languageId) noexcept override;

    STDMETHODIMP GetAboutFile(BSTR* path) noexcept override;

private:
    void TraceTranslation(const std::wstring& text) override { Trace(text); }
};
