#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/Testing.h"

namespace {

std::wstring Element(const wchar_t* dataType, const wchar_t* data) {
    return FormatBSTR(LR"(<fdt:Variant xmlns:fdt="x-schema:FDTDataTypesSchema.xml" dataType="%s"> %s</fdt:Variant>)",
                      dataType, data);
}

std::string ReadBack(const std::wstring& element) {
    CFdtVariant value;
    bool known = false;
    if (FAILED(Attempt([&] { known = value.ReadFdtVariant(RequireNode(LoadXmlString(element), L"*").Get()); })))
        return "refused";
    return known ? Describe(value) : "unknown";
}

TEST(FdtVariantXml, EachTypeHasItsFormWhateverTheLocale) {
    SetThreadLocale(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    const BYTE bytes[] = {0x0A, 0xFF};
    const struct {
        CFdtVariant value;
        const wchar_t *dataType, *data;
        const char* readBack;
    } cases[] = {
        {short{-3}, L"int", LR"(<fdt:NumberData number="-3" />)", "I4 -3"},
        {true, L"int", LR"(<fdt:NumberData number="-1" />)", "I4 -1"},
        {BYTE{200}, L"byte", LR"(<fdt:NumberData number="200" />)", "UI1 200"},
        {USHORT{120}, L"unsigned", LR"(<fdt:NumberData number="120" />)", "UI4 120"},
        {2.25f, L"float", LR"(<fdt:NumberData number="2.25" />)", "R4 2.25"},
        {1.5, L"double", LR"(<fdt:NumberData number="1.5" />)", "R8 1.5"},
        {L" a&<\"", L"ascii", LR"(<fdt:StringData string=" a&amp;&lt;&quot;" />)", "BSTR  a&<\""},
        {MakeByteArray(bytes), L"hexString", LR"(<fdt:StringData string="0AFF" />)", "BYTES 0AFF"},
        {MakeByteArray({}), L"hexString", LR"(<fdt:StringData string="" />)", "BYTES "},
    };
    for (const auto& [value, dataType, data, readBack] : cases) {
        EXPECT_EQ(value.WriteFdtVariant(), Element(dataType, data));
        EXPECT_EQ(ReadBack(Element(dataType, data)), readBack);
    }

    const CFdtVariant date = Converted(CFdtVariant(40000.5), VT_DATE);
    EXPECT_EQ(ReadBack(date.WriteFdtVariant().value()), Describe(date));
}

TEST(FdtVariantXml, SomeTypesHaveOnlyOneOfTheTwoForms) {
    const CFdtVariant decimal = Converted(CFdtVariant(1.5), VT_DECIMAL);
    EXPECT_FALSE(decimal.WriteFdtVariant());
    EXPECT_EQ(WriteFdtValueData(decimal), LR"(<fdt:NumberData number="1.5" />)");
    EXPECT_FALSE(WriteFdtValueData(CFdtVariant(true)));
    EXPECT_FALSE(CFdtVariant().WriteFdtVariant());
}

TEST(FdtVariantXml, ReadingMakesUpNoValue) {
    EXPECT_EQ(ReadBack(Element(L"enumerator", LR"(<fdt:NumberData number="1"/>)")), "unknown");
    for (const wchar_t* number : {L"", L" ", L"abc", L"-1", L"4294967296"})
        EXPECT_EQ(ReadBack(Element(L"unsigned", FormatBSTR(LR"(<fdt:NumberData number="%s"/>)", number).c_str())),
                  "refused")
            << number;
    EXPECT_EQ(ReadBack(Element(L"int", LR"(<fdt:StringData string="1"/>)")), "refused");
    EXPECT_EQ(ReadBack(Element(L"hexString", LR"(<fdt:StringData string="0G"/>)")), "refused");
    EXPECT_EQ(THROWN_BY(ConvertedStrictly(CFdtVariant(-1L), VT_UI4)), DISP_E_OVERFLOW);
}

}  // namespace
