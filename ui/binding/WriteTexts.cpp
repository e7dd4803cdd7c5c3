#include "ui/binding/WriteTexts.h"

std::wstring UnansweredWriteText(const std::wstring& subject) {
    return subject + L" was sent to the device, which did not answer, so it may or may not have taken it.";
}
