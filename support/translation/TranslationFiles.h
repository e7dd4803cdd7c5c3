#pragma once

#include <memory>
#include <string>

#include "support/translation/TranslationNode.h"

// Where the translation files and the about page are. Ends with a backslash.
std::wstring GetTranslationFolder();

struct LoadedTranslation {
    std::shared_ptr<const TranslationNode> document;  // null when the main file does not load
    std::wstring parseError;
};

// The folder's main file, merged with every other file there that is an XML document. All DTMs of the process share
// the result for as long as the folder stays as it is.
LoadedTranslation LoadTranslationFolder(const std::wstring& folder);
