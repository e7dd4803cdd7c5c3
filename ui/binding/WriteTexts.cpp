#include "ui/binding/WriteTexts.h"

std::wstring UnansweredWriteText(const std::wstring& subject) {
    return subject + L" was sent to the device, which did not answer, so it may or may not have taken it.";
}

std::wstring UnsentValuesText(std::span<const std::wstring> labels) {
    std::wstring names;
    for (size_t index = 0; index < labels.size(); ++index) {
        if (index > 0) names += index + 1 == labels.size() ? L" and " : L", ";
        names += L'"' + labels[index] + L'"';
    }
    return labels.size() == 1 ? L"The value of " + names + L" was not sent."
                              : L"The values of " + names + L" were not sent.";
}
