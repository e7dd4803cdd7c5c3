#include "platform/Apartment.h"

#include <thread>

#include "interfaces/DtmCore.h"
#include "platform/Handle.h"
#include "platform/Wait.h"
#include "tests/common/Testing.h"

namespace {

class Listener : public ComObject, public Dual<IqvFdtDtmEvents> {
public:
    using Interfaces = InterfaceTable<IqvFdtDtmEvents, Via<IDispatch, IqvFdtDtmEvents>>;

    explicit Listener(std::function<void(const VARIANT&, const VARIANT&)> action) : m_action(std::move(action)) {}

    STDMETHODIMP OnDtmEvent(VARIANT id, VARIANT data) noexcept override {
        return Attempt([&] { m_action(id, data); });
    }

private:
    std::function<void(const VARIANT&, const VARIANT&)> m_action;
};

TEST(Apartments, APackedRecordCrossesToTheOwnerAndBackReentrantly) {
    DWORD ownerRanOn = 0, callerRanOn = 0, callerThread = 0;
    std::string echoed;
    const auto owner = Create<Listener>([&](const VARIANT& caller, const VARIANT& record) {
        ownerRanOn = GetCurrentThreadId();
        ThrowIfFailed(Require<IqvFdtDtmEvents>(caller.punkVal)->OnDtmEvent(Variant(), record));
    });

    Marshalled<IqvFdtDtmEvents> handOver(owner.Get());
    const Event done;
    HRESULT result = E_PENDING;
    const std::jthread thread([&] {
        result = Attempt([&] {
            const Apartment apartment;
            callerThread = GetCurrentThreadId();
            const auto caller = Create<Listener>([&](const VARIANT&, const VARIANT& record) {
                callerRanOn = GetCurrentThreadId();
                echoed = Describe(record);
            });
            return handOver.Take()->OnDtmEvent(Variant(caller.Get()), MakeVariantArray({L"id", L"/FDT", false}));
        });
        done.Set();
    });

    ASSERT_TRUE(WaitWithMessagePump(done.Handle(), 60000));
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(ownerRanOn, GetCurrentThreadId());
    EXPECT_EQ(callerRanOn, callerThread);
    EXPECT_EQ(echoed, "[BSTR id, BSTR /FDT, BOOL 0]");
}

}  // namespace
