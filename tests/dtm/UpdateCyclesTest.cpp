#include "dtm/thread/UpdateCycles.h"

#include "parameters/ParameterIds.h"
#include "tests/parameters/ModelFixture.h"

namespace {

// The frame's thread serves other calls while the worker waits between two calls of its own. Here one comes just
// after the worker's first look at the flags, or with its first change of them.
class ServingModel : public ModelDtm {
public:
    std::function<void()> meanwhile;

    STDMETHODIMP GetInfo(VARIANT id, VARIANT mask, VARIANT* value) noexcept override {
        const HRESULT result = ModelDtm::GetInfo(id, mask, value);
        if (mask.vt != VT_BSTR && VariantToULong(mask) == PARINFO_FLAGS) Serve();
        return result;
    }
    STDMETHODIMP ChangeFlag(VARIANT id, long flag, VARIANT_BOOL set) noexcept override {
        Serve();
        return ModelDtm::ChangeFlag(id, flag, set);
    }

private:
    void Serve() {
        if (const auto call = std::exchange(meanwhile, {})) call();
    }
};

// A read that is answered clears "not read", and one that goes unanswered sets it again. Each row starts with the
// opposite, so that a stale word would undo it.
TEST(UpdateCycles, TheCyclicMarkKeepsWhatAReadChangedMeanwhileInTheOtherFlags) {
    const struct {
        const char* row;
        bool cyclic;
        bool answered;  // the read of KP that comes in meanwhile
    } cases[] = {{"marked while KP's read is answered", true, true},
                 {"unmarked while KP's read goes unanswered", false, false}};
    for (const auto& c : cases) {
        const auto model = Create<ServingModel>();
        const auto read = [&](bool answered) {
            EXPECT_EQ(answered ? model->SetDeviceParameterResult(VARIANT_TRUE, Variant(par::KP), Variant(120L), nullptr)
                               : model->SetInfo(Variant(par::KP), Variant(PARINFO_DEVICE_VALUE), Variant()),
                      S_OK);
        };
        DtmLink link;
        link.AttachDtm(model->ControllingUnknown());
        UpdateCycles cycles(link);
        if (!c.cyclic) {
            cycles.AddCyclicParameter(par::KP, 1000);
            read(true);
        }
        ASSERT_EQ((model->GetFlags(par::KP) & PARAM_DEVICE_ERROR) == 0, !c.answered) << c.row;

        model->meanwhile = [&] { read(c.answered); };
        if (c.cyclic)
            cycles.AddCyclicParameter(par::KP, 1000);
        else
            cycles.RemoveCyclicParameter(par::KP);

        EXPECT_FALSE(model->meanwhile) << c.row;
        const ULONG flags = model->GetFlags(par::KP);
        EXPECT_EQ((flags & PARAM_CYCLIC) != 0, c.cyclic) << c.row;
        EXPECT_EQ((flags & PARAM_DEVICE_ERROR) == 0, c.answered) << c.row;
        EXPECT_EQ(model->GetDeviceValue(par::KP).IsEmpty(), !c.answered) << c.row;
    }
}

}  // namespace
