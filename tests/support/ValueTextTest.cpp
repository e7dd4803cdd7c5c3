#include "support/ValueText.h"

#include "tests/common/Testing.h"

namespace {

TEST(ValueText, ValuesAreShownInTheirRowsFormat) {
    constexpr BYTE kBytes[] = {0x01, 0xAB};
    const struct {
        CFdtVariant value;
        const wchar_t* format;
        const wchar_t* text;
    } cases[] = {
        {USHORT{0}, L"%.d", L"0"},
        {USHORT{65535}, L"%d", L"65535"},
        {SHORT{-3}, L"%d", L"-3"},
        {ULONG{0xFFFFFFFF}, L"%X", L"FFFFFFFF"},
        {12.46f, L"%.1f", L"12.5"},
        {BYTE{1}, L"%g", L"1"},
        {L"100%d", L"%s", L"100%d"},
        {BYTE{0}, L"Write to Device", L"Write to Device"},
        {MakeByteArray(kBytes), L"%s", L"01 AB "},
        {CFdtVariant(), L"%d", L""},
    };
    for (const auto& [value, format, text] : cases) EXPECT_EQ(FormatValue(value, format), text) << Describe(value);
}

TEST(ValueText, ATextIsAValueOnlyAsAWhole) {
    const struct {
        const wchar_t* text;
        VARTYPE type;
        std::optional<CFdtVariant> value;
    } cases[] = {
        {L"1,26", VT_R4, 1.3f},
        {L" +2.5 ", VT_R4, 2.5f},
        {L"e2", VT_R4, 100.0f},
        {L"-1.#inf", VT_R4, -std::numeric_limits<float>::infinity()},
        {L"3,25", VT_R8, 3.25},
        {L"120", VT_UI2, USHORT{120}},
        {L"", VT_BSTR, L""},
        {L"0a:1b 2", kByteArray, MakeByteArray(std::vector<BYTE>{0x0A, 0x1B, 0x20})},
        {L"", kByteArray, CFdtVariant()},
        {L"0G", kByteArray, {}},
        {L"", VT_R4, {}},
        {L" ", VT_UI2, {}},
        {L"5o", VT_R4, {}},
        {L"5 0", VT_UI2, {}},
        {L"nan", VT_R4, {}},
        {L"inf", VT_R8, {}},
        {L"1e99", VT_R4, {}},
        {L"1,000.5", VT_R4, {}},
        {L"1,000", VT_UI2, {}},
        {L"4.095", VT_UI2, {}},
        {L"5e-1", VT_UI2, {}},
        {L"-1", VT_UI2, {}},
        {L"65536", VT_UI2, {}},
    };
    const auto describe = [](const std::optional<CFdtVariant>& value) { return value ? Describe(*value) : "nothing"; };
    for (const auto& [text, type, value] : cases)
        EXPECT_EQ(describe(ParseValue(text, type, L"%.1f")), describe(value)) << ToAnsi(text);

    EXPECT_EQ(ScanInteger(L"0x1F", L"0x%X"), 0x1F);
    EXPECT_EQ(ScanInteger(L"5o", L"%d"), std::nullopt);
}

TEST(ValueText, FloatsAreComparedToFiveFractionalDigits) {
    EXPECT_TRUE(IsSameValue(CFdtVariant(1.3f), CFdtVariant(1.300001f), VT_R4, 1033));
    EXPECT_FALSE(IsSameValue(CFdtVariant(1.3f), CFdtVariant(1.3001f), VT_R4, 1033));
    EXPECT_FALSE(IsSameValue(CFdtVariant(0.0f), CFdtVariant(), VT_R4, 1033));
}

}  // namespace
