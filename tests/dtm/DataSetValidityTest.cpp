#include "dtm/documents/DataSetValidity.h"

#include "dtm/VK_FF.h"
#include "tests/common/DtmUnderTest.h"

namespace {

class DataSetValidity : public testing::Test {
protected:
    bool Verify() const {
        VARIANT_BOOL valid = VARIANT_FALSE;
        ThrowIfFailed(dtm.As<IDtmDiagnosis>()->Verify(&valid));
        return valid;
    }

    size_t Complaints() const {
        return std::ranges::count(dtm.frame->ErrorMessages(), L"There are invalid parameters in the data set");
    }

    const Object<C_VK_FF> object = Create<C_VK_FF>();
    PositionerParameterHandler& parameters = *object.Get();
    DtmUnderTest dtm{object->KeepAlive(), {}};
};

TEST_F(DataSetValidity, AnyNumberOfValuesOutOfRangeGivesOneComplaint) {
    dtm.SetUpNew();
    for (const ParameterId id : parameters.ParameterIds())
        if (id != par::KP && id != par::Deadzone) parameters.RemoveParameter(id);
    EXPECT_TRUE(Verify());

    parameters.SetMember(par::KP, PARINFO_VALUE, USHORT{501});
    parameters.SetMember(par::Deadzone, PARINFO_VALUE, 21.0f);
    EXPECT_FALSE(Verify());
    EXPECT_FALSE(parameters.GetFlags(par::KP) & PARAM_RANGE_ERROR);

    object->Trace(L"end");  // traces arrive in order
    ASSERT_TRUE(Eventually([&] { return std::ranges::count(dtm.frame->ErrorMessages(), L"end") == 1; }));
    EXPECT_EQ(Complaints(), 1u);
}

TEST_F(DataSetValidity, TheTableCanBeAppliedAgainOnceThereIsADeviceType) {
    EXPECT_EQ(THROWN_BY(InitParameterTable(*object.Get(), parameters)), E_UNEXPECTED);
    dtm.SetUpNew();
    const std::string registered = dtm.Value(par::KP);
    dtm.SetValue(par::KP, 501L);
    parameters.RemoveParameter(par::Deadzone);
    dtm.Save();

    InitParameterTable(*object.Get(), parameters);
    EXPECT_EQ(dtm.Value(par::KP), registered);
    EXPECT_EQ(parameters.GetFlags(par::KP) & (PARAM_CHANGED | PARAM_RANGE_ERROR), PARAM_CHANGED);
    EXPECT_TRUE(parameters.HasParameter(par::Deadzone));
}

}  // namespace
