#include "parameters/ParameterRegistration.h"
#include "tests/parameters/ObservedModel.h"

using namespace testing;

namespace {

using PositionerTableTest = ObservedModel;

TEST_F(PositionerTableTest, RegistersEveryParameterOnceAndWithinItsLimits) {
    dtm->StoreValue(par::KP, 7);
    dtm->InitParameters();
    EXPECT_EQ(ValueOf(par::KP), "UI2 7");

    const std::vector<ParInfo> records = dtm->Records();
    ASSERT_EQ(records.size(), 152u);
    EXPECT_TRUE(std::ranges::is_sorted(records, {}, &ParInfo::m_lId));
    EXPECT_EQ(std::ranges::count_if(records, &ParInfo::InDevice), 131);
    EXPECT_EQ(std::ranges::count_if(records, &ParInfo::m_bPersistent), 35);
    for (const ParInfo& record : records) {
        SCOPED_TRACE(record.m_lId);
        // Whether the buttons apply is for the rules to say, on a configured DTM.
        const bool ruled = record.m_lId == par::ControlModeButton || record.m_lId == par::DiscreteWriteButton;
        EXPECT_EQ(record.m_lFlags & PARAM_RANGE_ERROR, 0u);
        EXPECT_TRUE(ruled || !(record.m_lFlags & PARAM_INVALID));
        EXPECT_EQ(record.Has(PARAM_DEVICE_ERROR), record.InDevice());
        EXPECT_EQ(record.m_vValue.vt, record.m_vtDataType);
    }
}

TEST_F(PositionerTableTest, MembersTravelInTheirFixedTypes) {
    const struct {
        ParameterId id;
        ParameterMember member;
        const char* expected;
    } cases[] = {
        {1012, PARINFO_FLAGS, "UI4 1136"},
        {1012, PARINFO_KIND, "UI4 1"},
        {1012, PARINFO_VALUE_KIND, "UI2 1"},
        {1012, PARINFO_DATA_TYPE, "UI2 17"},
        {1012, PARINFO_EXISTS, "BOOL -1"},
        {1066, PARINFO_EXISTS, "BOOL 0"},
        {1, PARINFO_PERSISTENT, "BOOL 1"},
        {1, PARINFO_VALUE, "BSTR VK-6930/8830"},
        {1, PARINFO_DEFAULT, "BSTR "},
        {1, PARINFO_MAXIMUM, "BSTR 18"},
        {1, PARINFO_STRING_ID, "BSTR Tag"},
        {1, PARINFO_ADDRESS, "UI4 4294967295"},
        {991, PARINFO_DEVICE_VALUE, "UI1 9"},
        {1001, PARINFO_NAME, "BSTR Test Parameter,\""},
        {1001, PARINFO_EXPORT_OPTIONS, "UI4 1"},
        {1004, PARINFO_DEFAULT, "R4 100"},
        {1044, PARINFO_MINIMUM, "R4 -10"},
        {1115, PARINFO_EXPRESSION, "BSTR relation(3,1106,3,1107,1,1106,1,1107)"},
        {1001, PARINFO_ADDRESS,
         R"(BSTR <AddressInformation><Protocol id="036D1691-387B-11D4-86E1-00E0987270B9"><FFFmsAddress index="413" )"
         R"(subIndex=""><PduPosition bitOffset="0" wBitLength="16" /></FFFmsAddress></Protocol></AddressInformation>)"},
    };
    for (const auto& [id, member, expected] : cases) {
        CFdtVariant value;
        EXPECT_EQ(dtm->GetInfo(CFdtVariant(id), CFdtVariant(member), value.Receive()), S_OK);
        EXPECT_EQ(Describe(value), expected) << id << " " << member;
    }
    EXPECT_THAT(Describe(dtm->GetMember(1081, PARINFO_ADDRESS)), HasSubstr(R"(index="733" subIndex="0")"));
}

ParInfo Described(VARTYPE type) {
    ParInfo record;
    record.m_eKind = PARAM_KIND_DEVICE;
    record.m_vtDataType = type;
    return record;
}

TEST(ParameterRegistration, FlagsValuesThatDoNotFit) {
    const auto rangeError = [](NumberValues values) {
        return MakeParameter(Described(VT_UI1), values).Has(PARAM_RANGE_ERROR);
    };
    EXPECT_FALSE(rangeError({0, 0, 100, 100}));
    EXPECT_FALSE(rangeError({0, 255, 0, 255}));
    EXPECT_TRUE(rangeError({0, 10, 100, 0}));
    EXPECT_TRUE(rangeError({10, 5, 7, 7}));
    EXPECT_TRUE(rangeError({0, 0, 0, -1}));
    EXPECT_TRUE(MakeParameter(Described(kByteArray), TextValues{.value = L"no hex"}).Has(PARAM_INVALID));
}

TEST(ParameterRegistration, AnEnumerationEndsAtItsFirstEmptyEntry) {
    constexpr const wchar_t* types[] = {L"0;", L"9;9 h1Device", L"", L"7;never"};
    EXPECT_EQ(Describe(EnumTableToSafeArray(types)), "[BSTR 0;, BSTR 9;9 h1Device]");
    EXPECT_EQ(Describe(EnumTableToSafeArray(std::span(types).subspan(2))), "EMPTY");
}

TEST(ParameterRegistration, GivesFixedLengthValuesTheirBytes) {
    EXPECT_EQ(Describe(MakeParameter(Described(VT_BSTR), TextValues{L"4", L"4", L"", L"abcd"}).m_vValue),
              "BSTR 00000000");
    EXPECT_EQ(Describe(MakeParameter(Described(kByteArray), TextValues{L"2", L"8", L"", L"0A0B0C"}).m_vValue),
              "BYTES 0A0B");

    ParInfo structure = Described(kByteArray);
    structure.m_vTypeInformation =
        LR"(<TypeInformation><Simple type="VT_UI1" bitPosition="0" initialValue="9"/>)"
        LR"(<Simple type="VT_UI1" bitPosition="12" bitLength="4" initialValue="5"/></TypeInformation>)";
    const ParInfo made = MakeParameter(structure, TextValues{L"3", L"3"});
    EXPECT_EQ(Describe(made.m_vValue), "BYTES 005000");
    EXPECT_EQ(Describe(made.m_vMax), "UI4 3");
}

}  // namespace
