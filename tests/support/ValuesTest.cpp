#include <bit>
#include <cfloat>
#include <limits>
#include <optional>

#include "support/DeviceEncoding.h"
#include "support/DisplayText.h"
#include "support/Enumerations.h"
#include "support/FdtNames.h"
#include "support/PackedRecords.h"
#include "support/Tokens.h"
#include "support/VarTypes.h"
#include "support/VariantArrays.h"
#include "support/VariantConversion.h"
#include "tests/common/Testing.h"

namespace {

constexpr LCID kEnglish = 1033, kGerman = 1031;

CFdtVariant Bytes(CByteBuffer bytes) {
    return MakeByteArray(bytes);
}

TEST(Conversion, FollowsTheToolkitsRulesWhateverTheLocale) {
    SetThreadLocale(kGerman);
    const struct {
        CFdtVariant source;
        VARTYPE type;
        const char* result;
    } cases[] = {
        {L"1.5", VT_R4, "R4 1.5"},
        {L"1,5", VT_R8, "R8 1.5"},
        {1.5f, VT_BSTR, "BSTR 1.5"},
        {L"", VT_I4, "I4 0"},
        {L"", kVariantArray, "[]"},
        {L"0A0b", kByteArray, "BYTES 0A0B"},
        {Bytes({10, 11}), VT_BSTR, "BSTR 0A0B"},
        {7L, kByteArray, "BYTES 07"},
        {MakeVariantArray({1L, L"x"}), kTextArray, "[BSTR 1, BSTR x]"},
        {MakeVariantArray({L"12", 3L}), VT_UI2, "UI2 12"},
        {L"36526", VT_DATE, "DATE 01/01/2000"},
        {L"1,000.5", VT_R8, "refused"},
        {L"abc", VT_I4, "refused"},
        {300L, VT_UI1, "refused"},
        {L"0A0", kByteArray, "refused"},
        {MakeArray(VT_VARIANT, 0), VT_I4, "refused"},
    };
    for (const auto& c : cases) {
        CFdtVariant value = c.source;
        const bool refused = FAILED(value.ChangeType(c.type));
        EXPECT_EQ(refused ? "refused" : Describe(value), c.result) << Describe(c.source);
        EXPECT_TRUE(!refused || Describe(value) == Describe(c.source));
    }
}

// The types of the parameter table and their neighbours; the stored data set's test has the forms of one number.
TEST(Conversion, IsLosslessOnlyWhenTheResultConvertsBackToTheSource) {
    const struct {
        CFdtVariant source;
        VARTYPE type;
        const char* result;
    } cases[] = {
        {7L, VT_UI1, "UI1 7"},
        {L"4294967295", VT_UI4, "UI4 4294967295"},
        {short{-1}, VT_I4, "I4 -1"},
        {-1L, VT_UI4, "refused"},
        {0xFFFFFFFFUL, VT_I4, "refused"},
        {BYTE{200}, VT_I1, "refused"},
        {L"1E+20", VT_R4, "R4 1E+20"},
        {16777217L, VT_R4, "refused"},
        {L"1e+20", VT_R4, "refused"},
        {L"-1", VT_BOOL, "BOOL -1"},
        {L"True", VT_BOOL, "refused"},
        {-1L, VT_BOOL, "refused"},
        {0L, VT_BOOL, "refused"},
        {true, VT_BSTR, "BSTR -1"},
        {L" 1,000 ", VT_BSTR, "BSTR  1,000 "},
        {CFdtVariant(), VT_BSTR, "refused"},
        {L"0A0B", kByteArray, "BYTES 0A0B"},
        {L"0a0b", kByteArray, "refused"},
        {MakeVariantArray({7L}), VT_UI2, "refused"},
    };
    for (const auto& c : cases) {
        CFdtVariant result;
        const bool refused = FAILED(Attempt([&] { result = ConvertedLosslessly(c.source, c.type); }));
        EXPECT_EQ(refused ? "refused" : Describe(result), c.result) << Describe(c.source) << " to " << c.type;
    }

    // A double for an R4 is the R4 that its text gives, whichever form the text takes, or none.
    const struct {
        double source;
        std::optional<float> result;
    } doubles[] = {
        {2.5, 2.5f},
        {double{0.1f}, 0.1f},
        {0.1, 0.1f},
        {0.1234567, 0.1234567f},
        {1e20, 1e20f},
        {1.5e8, 1.5e8f},
        {123456700, 123456700.f},
        {9876543000, 9876543000.f},
        {-0.0, -0.0f},
        {FLT_MAX, FLT_MAX},
        {0.123456789, std::nullopt},
        {0.123456700001, std::nullopt},
        {1e39, std::nullopt},
        {1e-45, std::nullopt},  // an R4 holds it as 1.401298E-45
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& [source, expected] : doubles) {
        CFdtVariant result;
        const bool refused = FAILED(Attempt([&] { result = ConvertedLosslessly(CFdtVariant(source), VT_R4); }));
        EXPECT_EQ(refused, !expected) << source;
        if (refused || !expected) continue;
        EXPECT_EQ(result.vt, VT_R4) << source;
        EXPECT_EQ(std::bit_cast<ULONG>(result.fltVal), std::bit_cast<ULONG>(*expected)) << source;
    }
}

TEST(Conversion, SixtyFourBitIntegersPassThroughDecimalExactly) {
    EXPECT_EQ(Converted(Converted(CFdtVariant(~0ULL), VT_DECIMAL), VT_UI8).ullVal, ~0ULL);
    const CFdtVariant negative = Converted(CFdtVariant(-0x7FFFFFFFFFFFFFF1LL), VT_DECIMAL);
    EXPECT_EQ(Converted(negative, VT_I8).llVal, -0x7FFFFFFFFFFFFFF1LL);
    EXPECT_EQ(THROWN_BY(Converted(negative, VT_UI8)), DISP_E_OVERFLOW);
}

TEST(Conversion, EqualityIgnoresOnlyTheTypeOfAnInteger) {
    const std::pair<CFdtVariant, CFdtVariant> equal[] = {{5L, 5UL},
                                                         {USHORT{5}, 5L},
                                                         {-2L, short{-2}},
                                                         {L"", static_cast<const wchar_t*>(nullptr)},
                                                         {Bytes({1, 2}), Bytes({1, 2})},
                                                         {}},
                                              different[] = {{0L, CFdtVariant()}, {L"0", 0L}, {USHORT{1}, 0x10001UL},
                                                             {L"a", L"A"},        {1.f, 1.},  {Bytes({1}), Bytes({})}};
    for (const auto& [a, b] : equal) EXPECT_TRUE(IsEqualVariant(a, b)) << Describe(a);
    for (const auto& [a, b] : different) EXPECT_FALSE(IsEqualVariant(a, b)) << Describe(a);
}

TEST(Arrays, GrowAndRefuseBadIndexes) {
    CFdtVariant array;
    for (const CFdtVariant& item : {CFdtVariant(1UL), CFdtVariant(L"two")}) AppendToVariantArray(item, array);
    EXPECT_EQ(Describe(array), "[UI4 1, BSTR two]");
    EXPECT_EQ(GetVariantArrayBounds(array).cElements, 2u);
    EXPECT_EQ(THROWN_BY(GetVariantArrayElement(array, 2)), DISP_E_BADINDEX);
    EXPECT_EQ(THROWN_BY(GetBSTRArrayCount(array)), E_INVALIDARG);
}

TEST(DeviceEncoding, ValuesMakeTheRoundTripInEveryByteOrder) {
    const struct {
        CFdtVariant value;
        ULONG order;
        const wchar_t* hex;
    } cases[] = {
        {USHORT{300}, kBusOrder, L"012C"},
        {short{-2}, kLeastSignificantFirst, L"FEFF"},
        {2.5f, kBusOrder, L"40200000"},
        {0x01020304L, kHalvesExchanged, L"03040102"},
        {0x0102030405060708ULL, kBusOrder, L"0102030405060708"},
        {true, kBusOrder, L"01"},
        {L"Ab", kBusOrder, L"4162"},
        {Bytes({0xFE}), kBusOrder, L"FE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VariantToHexBSTR(c.value, c.order), c.hex);
        EXPECT_EQ(Describe(HexBSTRToVariant(c.hex, c.value.vt, c.order)), Describe(c.value));
    }
}

TEST(DeviceEncoding, DecodesShortFormsAndRefusesTheRest) {
    EXPECT_EQ(Describe(HexBSTRToVariant(L"0102", VT_UI4)), "UI4 258");
    EXPECT_EQ(Describe(HexBSTRToVariant(L"00000102FF", VT_UI4)), "UI4 258");
    EXPECT_EQ(Describe(HexBSTRToVariant(L"4100FF42", VT_BSTR)), "BSTR A  B");
    EXPECT_EQ(Describe(HexBSTRToVariant(L"0036EE800002", VT_DATE)), "DATE 01/03/1984 01:00:00");
    EXPECT_EQ(Describe(HexBSTRToVariant(L"1B58050C180C18", VT_DATE)), "DATE 12/24/2024 12:05:07");
    EXPECT_EQ(VariantToHexBSTR(HexBSTRToVariant(L"0036EE800002", VT_DATE)), L"0036EE80");
    for (const wchar_t* hex : {L"", L"402000", L"4020000", L"4020000G"})
        EXPECT_EQ(THROWN_BY(HexBSTRToVariant(hex, VT_R4)), E_INVALIDARG);
    EXPECT_EQ(HexBSTRToByteBuffer(std::wstring(512, L'0')).size(), 256u);
    EXPECT_EQ(THROWN_BY(HexBSTRToByteBuffer(std::wstring(514, L'0'))), E_INVALIDARG);
}

TEST(DeviceEncoding, BitsCrossBytesAndStayInsideBothBuffers) {
    CByteBuffer bytes = {0xF1, 0x55};
    CopyBits(std::span(bytes).first(1), 1, 3, CByteBuffer{0x40, 0x01}, 6);
    EXPECT_EQ(BytesToHexBSTR(bytes), L"FB55");
    CopyBits(std::span(bytes).first(1), 4, 16, CByteBuffer{0, 0}, 0);
    EXPECT_EQ(BytesToHexBSTR(bytes), L"0B55");
}

TEST(Enumerations, AreReadByValueAndByExactText) {
    const std::wstring texts[] = {L"0x0800;Lo Lo Alarm", L"-5;Max; or more", L"plain"};
    const CFdtVariant list = MakeTextArray(texts);
    EXPECT_EQ(FindEnumEntryByValue(list, 2048)->text, L"Lo Lo Alarm");
    EXPECT_EQ(FindEnumEntryByText(list, L"Max; or more")->value, -5);
    EXPECT_FALSE(FindEnumEntryByText(list, L"lo lo alarm"));
    EXPECT_EQ(GetEnumEntry(list, 2).text, L"");
    EXPECT_EQ(THROWN_BY(GetEnumEntry(list, 3)), E_UNEXPECTED);
}

TEST(DisplayText, NumbersFollowTheLocaleAndNeverShowWrongDigits) {
    const struct {
        CFdtVariant value;
        LCID locale;
        const char* pattern;
    } cases[] = {
        {1.26f, kEnglish, "1.26"},
        {-1.5, kGerman, "-1,5"},
        {1200L, kEnglish, "1,200"},
        {100.f, kEnglish, "100"},
        {0.123456, kEnglish, "0.12346"},
        {0.f, kEnglish, "0"},
        {true, kEnglish, "true"},
        {1e-4, kEnglish, "1.000000e-0*4"},
        {0x1p64, kEnglish, "1.844674e\\+0*19"},
        {1e300, kEnglish, "1.000000e\\+300"},
        {NAN, kEnglish, ".*NAN.*"},
    };
    for (const auto& c : cases) {
        SNumberFormat format = InitNumberFormat(c.locale);
        format.type = c.value.vt;
        EXPECT_THAT(ToAnsi(FormatNumberForDisplay(c.value, format)), testing::MatchesRegex(c.pattern));
    }
    EXPECT_EQ(VariantToDisplayText(CFdtVariant(BYTE{200})), L"200");
    EXPECT_EQ(VariantToDisplayText(CFdtVariant(1.5f)), L"1.500000");
}

TEST(Texts, AreFormattedSplitAndNamed) {
    EXPECT_EQ(FormatBSTR(L"%s=%d", std::wstring(3000, L'x'), 5).size(), 3002u);
    EXPECT_EQ(THROWN_BY(FormatBSTR(L"%s", std::wstring(0x80000, L'x'))), E_FAIL);
    EXPECT_EQ(GuidToBSTR(IID_IUnknown), L"00000000-0000-0000-C000-000000000046");

    std::wstring rest = L".a.b";
    for (const wchar_t* token : {L"", L"a", L"b"}) EXPECT_EQ(SplitFirstToken(rest, L"./"), token);
    EXPECT_EQ(rest, L"");

    EXPECT_EQ(ParseVarTypeName(L"VT_ARRAY|VT_UI1"), kByteArray);
    EXPECT_EQ(ParseVarTypeName(L"VT_BLOB_OBJECT"), VT_BLOB);
    EXPECT_EQ(ItemKindElements(0x2000040), L"<ItemKind itemKind=\"device\" />\n<ItemKind itemKind=\"tune\" />\n");
    EXPECT_EQ(ItemKindElements(1 << 26), L"<ItemKind itemKind=\"others\" />\n");
}

TEST(PackedRecords, UnpackOnlyTheirExactTypes) {
    EXPECT_EQ(Describe(SOnlineParamData(L"id", L"/FDT").Pack()), "[BSTR id, BSTR /FDT, BOOL 0]");
    EXPECT_FALSE(SOnlineParamData().Unpack(MakeVariantArray({L"id", L"/FDT"})));

    SParamUpdateInfo info;
    EXPECT_FALSE(info.Unpack(Bytes({1, 2})));
    EXPECT_FALSE(info.Unpack(MakeVariantArray({7UL, 100L})));
    EXPECT_EQ(info.parameterId, 7u);

    const SParamUpdateInfo list[] = {{1, 100}, {2, 200}};
    EXPECT_EQ(UnpackParamUpdateInfoList(PackParamUpdateInfoList(list)).at(1).updatePeriod, 200u);
    EXPECT_EQ(THROWN_BY(UnpackParamUpdateInfoList(MakeVariantArray({1L}))), E_FAIL);
}

TEST(PackedRecords, ANestedRecordThatDoesNotUnpackFailsTheWholeRecord) {
    struct Outer final : CqvVAPacker {
        SParamUpdateInfo inner{1, 2};
        BYTE after = 3;
        bool Serialize(PackedFields& fields) override { return fields.Exchange(inner, after); }
    } outer;
    EXPECT_EQ(Describe(outer.Pack()), "[[UI4 1, UI4 2], UI1 3]");
    for (const Variant& inner : {Variant(L"no record"), MakeVariantArray({7UL, L"no period"})}) {
        EXPECT_FALSE(outer.Unpack(MakeVariantArray({inner, BYTE{9}}))) << Describe(inner);
        EXPECT_EQ(outer.after, 3);
    }
    EXPECT_TRUE(outer.Unpack(MakeVariantArray({MakeVariantArray({7UL, 8UL}), BYTE{9}})));
    EXPECT_EQ(Describe(outer.Pack()), "[[UI4 7, UI4 8], UI1 9]");
}

TEST(PackedRecords, AMissingTextStaysApartFromAnEmptyOne) {
    struct Texts final : CqvVAPacker {
        std::optional<std::wstring> missing, empty = L"", text = L"A";
        bool Serialize(PackedFields& fields) override { return fields.Exchange(missing, empty, text); }
    } texts;
    const CFdtVariant packed = texts.Pack();
    const auto elements = VariantsOf(packed);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].vt, VT_BSTR);
    EXPECT_EQ(elements[0].bstrVal, nullptr);
    ASSERT_NE(elements[1].bstrVal, nullptr);
    EXPECT_EQ(SysStringLen(elements[1].bstrVal), 0u);

    Texts unpacked;
    unpacked.missing = L"old";
    unpacked.empty = std::nullopt;
    ASSERT_TRUE(unpacked.Unpack(packed));
    EXPECT_EQ(unpacked.missing, std::nullopt);
    EXPECT_EQ(unpacked.empty, L"");
    EXPECT_EQ(unpacked.text, L"A");
}

}  // namespace
