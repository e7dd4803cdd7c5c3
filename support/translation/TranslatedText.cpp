#include "support/translation/TranslatedText.h"

#include "interfaces/DtmServices.h"
#include "platform/Com.h"

std::optional<std::wstring> TranslatedText(IUnknown* translation, std::wstring_view path) {
    const auto texts = Query<IqvFdtTranslation>(translation);
    Bstr text;
    VARIANT_BOOL found = VARIANT_FALSE;
    if (!texts || FAILED(texts->GetText(Bstr(path), text.Receive(), &found)) || !found) return std::nullopt;
    return text.Text();
}

std::optional<std::wstring> TranslatedParameterText(IUnknown* translation, ULONG id, std::wstring_view element) {
    return TranslatedText(translation, FormatBSTR(L"localization/DTM/ParameterList/Parameter[@parId=\"%lu\"]/%s", id,
                                                  std::wstring(element)));
}

std::wstring ToolkitMessageText(IUnknown* translation, long id, std::wstring_view builtIn) {
    return TranslatedText(translation, FormatBSTR(L"localization/ToolkitMessages/Message[@id=\"%d\"]", id))
        .value_or(std::wstring(builtIn));
}
