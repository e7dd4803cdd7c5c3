#pragma once

#include <span>
#include <string>

// What the user is told of a write that went out and was never answered: the device may have taken the value, so the
// value is neither confirmed nor refused. The subject begins the sentence: 'The value of "KP"'.
std::wstring UnansweredWriteText(const std::wstring& subject);

// Names as a sentence lists them, of which there is at least one: 'A', 'A and B', 'A, B and C'.
std::wstring NamesInASentence(std::span<const std::wstring> names);

// What the user is told of the edits that were kept back once the device had stopped answering, by their labels, of
// which there is at least one: 'The values of "KP", "KI" and "KD" were not sent.'
std::wstring UnsentValuesText(std::span<const std::wstring> labels);
