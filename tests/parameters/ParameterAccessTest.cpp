#include <cmath>

#include "parameters/ParameterRegistration.h"
#include "tests/parameters/ObservedModel.h"

using namespace testing;

namespace {

using ParameterAccess = ObservedModel;

TEST_F(ParameterAccess, RawAccessConvertsOrRefuses) {
    const CFdtVariant id(par::KP);
    CFdtVariant value;
    EXPECT_EQ(dtm->GetInfo(id, CFdtVariant(3), value.Receive()), E_FAIL);
    EXPECT_EQ(dtm->GetParameterValue(CFdtVariant(-1), value.Receive()), E_INVALIDARG);
    EXPECT_EQ(dtm->GetParameterValue(CFdtVariant(L"KP"), value.Receive()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(dtm->GetParameterId(CFdtVariant(152), value.Receive()), E_INVALIDARG);
    EXPECT_EQ(dtm->GetParameterId(CFdtVariant(151), value.Receive()), S_OK);
    EXPECT_EQ(Describe(value), "UI4 1146");

    EXPECT_EQ(dtm->SetInfo(id, CFdtVariant(PARINFO_DATA_TYPE), CFdtVariant(VT_R4)), E_FAIL);
    EXPECT_EQ(dtm->SetInfo(id, CFdtVariant(PARINFO_FLAGS), CFdtVariant(L"many")), E_INVALIDARG);
    EXPECT_EQ(dtm->SetInfo(id, CFdtVariant(PARINFO_NAME), CFdtVariant(42)), S_OK);
    CFdtVariant text(L"12"), flags(BYTE{0x11});
    EXPECT_EQ(dtm->SetParameterVariant(id, &text, &flags), S_OK);

    Bstr name;
    VARTYPE type = VT_EMPTY;
    CFdtVariant maximum;
    ASSERT_EQ(dtm->GetParameterVariant(id, value.Receive(), name.Receive(), &type, nullptr, maximum.Receive(), nullptr,
                                       flags.Receive()),
              S_OK);
    EXPECT_EQ(name.Text(), L"42");
    EXPECT_EQ(type, VT_UI2);
    EXPECT_EQ(Describe(MakeVariantArray({value, maximum, flags})), "[UI2 12, UI2 500, UI4 17]");
    EXPECT_THAT(dtm->notifications, IsEmpty());
    EXPECT_THAT(dtm->marks, IsEmpty());
}

TEST_F(ParameterAccess, AStoreIsAuditedAnnouncedAndMarkedWithTheNewState) {
    ASSERT_EQ(dtm->SetParameterValue(CFdtVariant(par::Tag), CFdtVariant(L"A&\u03A9")), S_OK);
    EXPECT_EQ(dtm->GetDataSetState(), DataSetState::Default);
    EXPECT_THAT(dtm->audit, ElementsAre(L"Tag (VT_BSTR): VK-6930/8830 -> A&\u03A9"));

    dtm->marks.clear();
    dtm->notifications.clear();
    ASSERT_EQ(dtm->SetParameterValue(CFdtVariant(par::KP), CFdtVariant(L"12")), S_OK);
    EXPECT_TRUE(Has(par::KP, PARAM_CHANGED));
    EXPECT_THAT(dtm->marks, AllOf(Not(IsEmpty()), Each(DataSetState::ValidModified)));
    EXPECT_THAT(dtm->notifications,
                ElementsAre(Pair(AXN_SET_DATASET_STATE, "UI2 1"), Pair(AXN_VALUE_CHANGED, "[UI4 1019, UI2 12]")));
}

TEST_F(ParameterAccess, AnEqualOrUnconvertibleValueChangesNothing) {
    const ULONG flags = dtm->GetFlags(par::KP);
    VARIANT_BOOL ok;
    EXPECT_EQ(dtm->SetParameterValue(CFdtVariant(par::KP), CFdtVariant(0.0)), S_OK);
    EXPECT_EQ(dtm->SetParameterValue(CFdtVariant(par::KP), CFdtVariant(70000)), DISP_E_OVERFLOW);
    EXPECT_EQ(dtm->ValidateAndStore(CFdtVariant(par::KP), CFdtVariant(L"abc"), &ok), DISP_E_TYPEMISMATCH);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dtm->GetFlags(par::KP), flags);
    EXPECT_THAT(dtm->notifications, ElementsAre(Pair(AXN_VALUE_CHANGED, "[UI4 1019, UI2 0]")));
    EXPECT_THAT(dtm->marks, IsEmpty());
    EXPECT_THAT(dtm->audit, IsEmpty());
}

TEST_F(ParameterAccess, ValidationFlagsWhatDoesNotFit) {
    const struct {
        ParameterId id;
        CFdtVariant value;
        bool fits;
    } cases[] = {
        {par::KP, 500, true},
        {par::KP, 501, false},
        {par::KP, L"abc", false},
        {par::KP, {}, false},
        {par::FmsNodeId, 65535, true},
        {par::FmsNodeId, 65536, false},
        {par::Readback, 100.1, true},
        {par::Readback, 100.2, false},
        {par::Deadzone, std::nanf(""), false},
        {par::Tag, std::wstring(18, L'x'), true},
        {par::Tag, std::wstring(19, L'x'), false},
        {par::Tag, L"", true},
        {par::DeviceType, 9, true},
        {par::DeviceType, 5, false},
        {par::StatusErrors, 0x90, true},
        {par::StatusErrors, 0x91, false},
        {par::StatusErrors, L"abc", false},
        {par::StatusBits, 0x80000100u, true},
        {par::Heartbeat, 7, true},
    };
    for (const auto& [id, value, fits] : cases) {
        long flags = 0;
        EXPECT_EQ(dtm->ValidateValue(CFdtVariant(id), value, &flags), S_OK);
        EXPECT_EQ(!(flags & PARAM_RANGE_ERROR), fits) << id << " " << Describe(value);
    }

    long flags = 0;
    EXPECT_EQ(dtm->ValidateValue(CFdtVariant(par::Reserved1066), CFdtVariant(1), &flags), E_INVALIDARG);
    EXPECT_EQ(flags, static_cast<long>(PARAM_INVALID));
}

TEST_F(ParameterAccess, AValueIsPendingWhenItLooksDifferent) {
    const auto pending = [&](ParameterId id, const CFdtVariant& value) {
        return (dtm->FlagsWithValue(id, value) & PARAM_VALUE_PENDING) != 0;
    };
    dtm->StoreValue(par::Deadzone, 1.5);
    dtm->SetFlag(par::Deadzone, PARAM_VALUE_PENDING, true);
    EXPECT_FALSE(pending(par::Deadzone, 1.5000002f));
    EXPECT_TRUE(pending(par::Deadzone, 1.504));

    dtm->StoreValue(par::PstTime1, std::nanf(""));
    EXPECT_FALSE(pending(par::PstTime1, dtm->GetValue(par::PstTime1)));
    EXPECT_TRUE(pending(par::PstTime1, 1));
}

TEST_F(ParameterAccess, ANumberReplacesAValueThatIsNone) {
    dtm->StoreValue(par::PstTime1, std::nanf(""));
    EXPECT_TRUE(std::isnan(dtm->GetValue(par::PstTime1).fltVal));
    dtm->StoreValue(par::PstTime1, 2);
    EXPECT_EQ(ValueOf(par::PstTime1), "R4 2");
}

TEST_F(ParameterAccess, CheckAndStoreKeepsARangeErrorAndSkipsAnInvalidParameter) {
    VARIANT_BOOL ok;
    ASSERT_EQ(dtm->ValidateAndStore(CFdtVariant(par::KP), CFdtVariant(501), &ok), S_OK);
    EXPECT_EQ(ValueOf(par::KP), "UI2 501");
    EXPECT_TRUE(Has(par::KP, PARAM_RANGE_ERROR) && Has(par::KP, PARAM_VALUE_PENDING));

    dtm->SetFlag(par::KI, PARAM_INVALID, true);
    ASSERT_EQ(dtm->ValidateAndStore(CFdtVariant(par::KI), CFdtVariant(5), &ok), S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ValueOf(par::KI), "UI2 0");
}

TEST_F(ParameterAccess, ValuesAreShownByTheirLabels) {
    EXPECT_EQ(dtm->GetEnumerationText(par::TransducerActualMode, CFdtVariant(0x10)), L"Auto");
    EXPECT_EQ(dtm->GetEnumerationText(par::TransducerActualMode, CFdtVariant(3)), L"3");
    EXPECT_EQ(dtm->GetEnumerationText(par::StatusErrors, CFdtVariant(0xC0)), L"Range Error | Mount Error");
    EXPECT_EQ(dtm->GetEnumerationText(par::StatusErrors, CFdtVariant(1)), L" ");
    EXPECT_EQ(dtm->GetEnumerationText(par::Tag, CFdtVariant(L"<\u03A9")), L"&lt;\u03A9");
}

TEST_F(ParameterAccess, PrivatePropertiesKeepTheirFirstTypeUnderAnyName) {
    const CFdtVariant id(par::KP), name(L"a\"] | <b&");
    CFdtVariant value;
    EXPECT_EQ(dtm->GetInfo(id, name, value.Receive()), S_FALSE);
    ASSERT_EQ(dtm->SetInfo(id, name, CFdtVariant(0.5)), S_OK);
    ASSERT_EQ(dtm->SetInfo(id, CFdtVariant(L"Other"), CFdtVariant(true)), S_OK);
    EXPECT_THAT(Describe(dtm->GetMember(par::KP, PARINFO_PRIVATE_PROPERTIES)),
                HasSubstr(R"(value="0.500000" type="VT_R8")"));
    ASSERT_EQ(dtm->SetInfo(id, name, CFdtVariant(2)), S_OK);
    ASSERT_EQ(dtm->GetInfo(id, name, value.Receive()), S_OK);
    EXPECT_EQ(Describe(value), "R8 2");

    const CFdtVariant typed(par::Heartbeat);
    EXPECT_EQ(dtm->GetInfo(typed, CFdtVariant(L"varType"), value.Receive()), S_FALSE);
    ASSERT_EQ(dtm->GetInfo(typed, CFdtVariant(L"PrivateProperties"), value.Receive()), S_OK);
    EXPECT_THAT(Describe(value), HasSubstr("outputVar"));

    dtm->SetMember(par::KP, PARINFO_PRIVATE_PROPERTIES, {});
    EXPECT_EQ(dtm->SetInfo(id, name, CFdtVariant(2)), E_NOTIMPL);
}

TEST_F(ParameterAccess, AReferenceSharesItsReferentsValueAndNotifications) {
    ParInfo reference;
    reference.m_lId = 5000;
    reference.m_bsName = L"Alias";
    reference.m_eValueKind = VALUE_KIND_REFERENCE;
    dtm->AddParameter(MakeParameter(reference, EnumValues{.value = par::KP}));

    dtm->StoreValue(5000, 40);
    EXPECT_EQ(ValueOf(par::KP), "UI2 40");
    EXPECT_THAT(dtm->Sent(AXN_VALUE_CHANGED), ElementsAre("[UI4 5000, UI2 40]", "[UI4 1019, UI2 40]"));
    EXPECT_TRUE(dtm->FlagsWithValue(5000, CFdtVariant(501)) & PARAM_RANGE_ERROR);
    EXPECT_EQ(Describe(dtm->GetMember(5000, PARINFO_NAME)), "BSTR Alias");
    EXPECT_EQ(dtm->GetResolvedParameterInfo(5000).m_bsName, L"Parameter KP");

    dtm->RemoveParameter(par::KP);
    EXPECT_EQ(THROWN_BY(dtm->GetValue(5000)), E_INVALIDARG);
}

}  // namespace
