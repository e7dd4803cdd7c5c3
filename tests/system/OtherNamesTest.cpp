// A value of the device may have several names. Forgotten under one of them, it is not read under every name of the
// same bits, and the pages show it so; a name of other bits of the same member keeps its value.

#include "parameters/ParameterIds.h"
#include "tests/system/PageFixture.h"

namespace {

using testing::IsEmpty;
using testing::Not;

constexpr int kWriteLocking = 3013;
constexpr int kOpenTargetMode = 3011, kOpenQuality = 3040, kOpenStatus = 3034;

class OtherNames : public PageFixture {
protected:
    // So that the pages' own reads bring nothing back while a test looks; a refusal forgets nothing.
    void RefuseReadsOf(const std::string& record) {
        dtm.channel->faultOf = [record](const BusRequest& request) {
            return request.Text().starts_with(record) ? BusFault::ServiceError : BusFault::None;
        };
        ASSERT_TRUE(dtm.AwaitOwedAnswers());
    }
    // As the frame forgets a value.
    void Forget(ULONG id) {
        ASSERT_EQ(dtm.As<IqvFdtParameterInfo>()->SetInfo(Variant(id), Variant(ULONG{PARINFO_DEVICE_VALUE}), Variant()),
                  S_OK);
    }
};

TEST_F(OtherNames, AValueForgottenUnderOneNameIsShownAsNotReadUnderEveryOther) {
    const struct {
        const wchar_t* page;
        int field;
        ULONG shown;
        const char* record;
        ULONG forgotten;  // another name of the same bits
    } cases[] = {
        {L"Device Information", kWriteLocking, par::WriteLock, "read 565", par::WriteLockTrigger},
        {L"Discrete Control", kOpenTargetMode, par::OpenTargetMode, "read 733.1", par::OpenModeTrigger},
    };
    dtm.Connect();
    bool open = false;
    for (const auto& [page, field, shown, record, forgotten] : cases) {
        SCOPED_TRACE(ToAnsi(page));
        if (std::exchange(open, true))
            ChooseSettled(page);
        else
            OpenSettled(page);
        ASSERT_TRUE(Eventually([&] { return !Text(field).empty(); }));
        RefuseReadsOf(record);

        Forget(forgotten);
        EXPECT_EQ(dtm.DeviceValue(shown), "EMPTY");
        EXPECT_EQ(Text(field), L"");
        dtm.channel->faultOf = nullptr;
    }
}

// A status and a quality share a member of the output's record, in bits of their own.
TEST_F(OtherNames, ANameOfOtherBitsOfTheSameMemberKeepsItsValue) {
    dtm.Connect();
    OpenSettled(L"Discrete Control");
    ASSERT_TRUE(Eventually([&] { return !Text(kOpenStatus).empty() && !Text(kOpenQuality).empty(); }));
    RefuseReadsOf("read 737.1");
    const std::wstring quality = Text(kOpenQuality);
    const std::string qualityHeld = dtm.DeviceValue(par::OpenOutQuality);

    Forget(par::OpenOutStatus);
    EXPECT_EQ(dtm.DeviceValue(par::OpenOutStatus), "EMPTY");
    EXPECT_EQ(Text(kOpenStatus), L"");
    EXPECT_EQ(dtm.DeviceValue(par::OpenOutQuality), qualityHeld);
    EXPECT_EQ(Text(kOpenQuality), quality);
    dtm.channel->faultOf = nullptr;
}

}  // namespace
