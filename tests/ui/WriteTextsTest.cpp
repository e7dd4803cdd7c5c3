#include "tests/common/Testing.h"
#include "ui/binding/WriteTexts.h"

namespace {

TEST(WriteTexts, NameTheValuesNotSentAsASentence) {
    const struct {
        std::vector<std::wstring> labels;
        const wchar_t* told;
    } cases[] = {
        {{L"KP"}, L"The value of \"KP\" was not sent."},
        {{L"KP", L"KI"}, L"The values of \"KP\" and \"KI\" were not sent."},
        {{L"KP", L"KI", L"KD"}, L"The values of \"KP\", \"KI\" and \"KD\" were not sent."},
    };
    for (const auto& [labels, told] : cases) EXPECT_EQ(UnsentValuesText(labels), told);
}

}  // namespace
