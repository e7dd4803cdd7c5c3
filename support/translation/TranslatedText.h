#pragma once

#include <unknwn.h>

#include <optional>
#include <string>
#include <string_view>

// Lookups through the IqvFdtTranslation of an object, usually the DTM. An object without that interface, and a null
// one, has no texts.

std::optional<std::wstring> TranslatedText(IUnknown* translation, std::wstring_view path);

// A text of the parameter's entry in the translation file, such as its "Name".
std::optional<std::wstring> TranslatedParameterText(IUnknown* translation, ULONG id, std::wstring_view element);

// The numbered message in the current language, or else the built-in text.
std::wstring ToolkitMessageText(IUnknown* translation, long id, std::wstring_view builtIn = {});
