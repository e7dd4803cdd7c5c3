// Deaths of a test program that the harness's pass rule (tests/CMakeLists.txt, with common/launch and common/Main.cpp)
// must count as failures. These tests are meant to fail: they are registered as expected to fail, so CTest reports each
// one passed only when the harness has judged it failed, and the suite fails as soon as the rule lets one through.

#include <gtest/gtest.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>

#include "platform/ComObject.h"

namespace {

// Each call keeps a little of the stack, and none returns before the stack has run out. Under Wine, frames of a page
// and more left the program hanging instead of ending it.
unsigned Descend(unsigned depth) {
    volatile char frame[64] = {};
    frame[0] = static_cast<char>(depth);
    return depth == 0 ? 0 : Descend(depth + 1) + frame[0];
}

// GoogleTest's report and the program's last line are printed, and only the exit code tells.
TEST(PassRuleGuard, AnAbortAtExitAfterAPassedTestIsAFailure) {
    std::atexit([] {
        std::fflush(stdout);
        std::abort();
    });
}

// GoogleTest's report is printed and the exit code is 0: only the program's missing last line tells. The exit comes
// once GoogleTest has ended, on the way back to main, from a listener that the test leaves behind.
TEST(PassRuleGuard, AnExitWithZeroBeforeTheLastLineIsAFailure) {
    struct ExitOnTheWayBack : testing::EmptyTestEventListener {
        void OnTestProgramEnd(const testing::UnitTest&) override {
            std::fflush(stdout);
            std::_Exit(0);
        }
    };
    testing::UnitTest::GetInstance()->listeners().Append(new ExitOnTheWayBack);
}

// Under Wine such a program can exit with 0, and only GoogleTest's missing report tells.
TEST(PassRuleGuard, AStackOverflowAfterAFailedExpectationIsAFailure) {
    EXPECT_EQ(1 + 1, 3);
    std::printf("%u\n", Descend(1));
}

// Exits with 0 in its final release.
class ExitingObject : public ComObject, public IPersist {
public:
    using Interfaces = InterfaceTable<IPersist>;

    STDMETHODIMP GetClassID(CLSID*) noexcept override { return E_NOTIMPL; }

protected:
    void FinalRelease() noexcept override {
        std::fflush(stdout);
        std::_Exit(0);
    }
};

// GoogleTest's report is printed and the exit code is 0: only the last line tells, which the program must print once
// its apartment is closed. The exit comes while the apartment closes, from the final release of an object that only
// the apartment still holds: a stub that a marshalling for any number of proxies left behind. (A data object left on
// the clipboard would not do: under Wine its final release does not come in OleUninitialize.)
TEST(PassRuleGuard, AnExitWithZeroWhileTheApartmentClosesIsAFailure) {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(CoMarshalInterface(stream.Get(), IID_IPersist, Create<ExitingObject>().Get(), MSHCTX_INPROC, nullptr,
                                 MSHLFLAGS_TABLESTRONG),
              S_OK);
}

}  // namespace
