#pragma once

#include "support/translation/TranslationNode.h"

class CqvFDT_ParameterHandlerImpl;

// These write a language's texts into the parameters that the document lists. The others keep the texts they have.

// Names and descriptions.
void ApplyParameterTexts(const TranslationNode& document, std::wstring_view languageCode,
                         CqvFDT_ParameterHandlerImpl& parameters);

// The labels of enumeration entries. Their descriptions become the parameter's descriptor, as an XML fragment.
void ApplyEnumerationTexts(const TranslationNode& document, std::wstring_view languageCode,
                           CqvFDT_ParameterHandlerImpl& parameters);
