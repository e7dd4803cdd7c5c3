#include "ui/binding/WriteTexts.h"

#include <vector>

std::wstring UnansweredWriteText(const std::wstring& subject) {
    return subject + L" was sent to the device, which did not answer, so it may or may not have taken it.";
}

std::wstring NamesInASentence(std::span<const std::wstring> names) {
    std::wstring listed;
    for (size_t index = 0; index < names.size(); ++index) {
        if (index > 0) listed += index + 1 == names.size() ? L" and " : L", ";
        listed += names[index];
    }
    return listed;
}

std::wstring UnsentValuesText(std::span<const std::wstring> labels) {
    std::vector<std::wstring> quoted;
    for (const std::wstring& label : labels) quoted.push_back(L'"' + label + L'"');
    const std::wstring names = NamesInASentence(quoted);
    return labels.size() == 1 ? L"The value of " + names + L" was not sent."
                              : L"The values of " + names + L" were not sent.";
}
