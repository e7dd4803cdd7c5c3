// A frame that runs for months creates and releases the DTM any number of times.

#include <thread>

#include "parameters/ParameterIds.h"
#include "platform/Apartment.h"
#include "support/StreamRecords.h"
#include "tests/common/DeviceWindowUnderTest.h"
#include "tests/faults/Census.h"
#include "tests/faults/FaultRun.h"
#include "tests/system/Verdict.h"

namespace {

// Freed texts are otherwise kept for reuse, and look like growth.
void SwitchOffTextCache() {
    reinterpret_cast<void(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"oleaut32"), "SetOaNoCache")))();
}

// What the process holds once it has stopped giving things back. What the cycles set off may end some time after them,
// the later the busier the machine: on the DTM's threads, or in messages posted to windows that are gone. So the census
// is taken again until none of its counts has fallen for a second, or until the limit.
Census SettledCensus() {
    constexpr DWORD kStepMs = 500;
    constexpr int kQuietSteps = 2;
    constexpr ULONGLONG kLimitMs = 15'000;
    const ULONGLONG start = GetTickCount64();
    Census last = Census::Take();
    for (int quiet = 0; quiet < kQuietSteps && GetTickCount64() - start < kLimitMs;) {
        PauseWithMessagePump(kStepMs);
        const Census now = Census::Take();
        quiet = now.AnyBelow(last) ? 0 : quiet + 1;
        last = now;
    }
    return last;
}

// What the cycles leave behind, after those that fill the system's caches. The system makes some objects of the
// window system once, for a drawing that the first cycle may not get to in time on a busy machine, and then keeps
// them; so the filling goes on until a cycle leaves no more of them than the one before, up to a limit. A leak grows
// in every cycle, and so still shows in those that are counted.
Census GrowthOver(int cycles, void (*cycle)()) {
    constexpr int kMostFillingCycles = 4;
    SwitchOffTextCache();
    const auto run = [&](int count) {
        for (int number = 1; number <= count; ++number) {
            const Case named("cycle " + std::to_string(number));
            cycle();
        }
        return SettledCensus();
    };
    Census before = run(1);
    for (int filling = 1; filling < kMostFillingCycles; ++filling) {
        const Census next = run(1);
        const bool filled = next.gdiObjects <= before.gdiObjects && next.userObjects <= before.userObjects;
        before = next;
        if (filled) break;
    }
    return run(cycles).Less(before);
}

// Wine opens a pipe for every apartment that offers an object, as a DTM's worker thread does, and never closes it.
void BareApartment() {
    std::jthread([] {
        const Apartment apartment;
        const Marshalled<IUnknown> offered(CreateMemoryStream().Get());
    });
}

void ExpectNoGrowth(int cycles, void (*cycle)()) {
    // Lists and caches of the system breathe a little. One block a cycle is more than this, in the long run.
    constexpr long kStrayBlocks = 16;
    constexpr long kStrayBytes = 8192;

    const Census ofAnApartment = GrowthOver(1, BareApartment);
    const Census gross = GrowthOver(cycles, cycle);
    const Census growth = gross.Less(ofAnApartment, gross.pipes);
    ReportFigures(std::to_string(cycles) + " cycles left " + growth.Text() + ", beside " + std::to_string(gross.pipes) +
                  " pipes of apartments");
    EXPECT_EQ(growth.handles, 0);
    EXPECT_EQ(growth.threads, 0);
    EXPECT_EQ(growth.gdiObjects, 0);
    EXPECT_EQ(growth.userObjects, 0);
    EXPECT_LE(growth.heapBlocks, kStrayBlocks);
    EXPECT_LE(growth.heapBytes, kStrayBytes);

    CoFreeUnusedLibrariesEx(0, 0);
    EXPECT_FALSE(GetModuleHandleW(L"VK_6930_FF.dll") || GetModuleHandleW(L"VK_6930_FF_Components.dll"));
}

void OfflineLifeCycle() {
    DtmUnderTest created;
    created.SetUpNew();
    Bstr document;
    EXPECT_EQ(created.As<IDtm>()->GetFunctions(Bstr(OperationPhaseDocument()), document.Receive()), S_OK);
    EXPECT_EQ(created.As<IDtmParameter>()->GetParameters(nullptr, document.Receive()), S_OK);
    created.SetValue(par::KP, 7);
    const auto exported = CreateMemoryStream();
    EXPECT_EQ(Verdict(created, &IDtmImportExport::Export, exported.Get()), kAccepted);

    DtmUnderTest loaded({.version = FdtVersion::V12});
    loaded.SetUpStored(created.Save());
    EXPECT_EQ(Verdict(loaded, &IDtmImportExport::Import, CreateMemoryStream(ContentOf(exported.Get())).Get()),
              kAccepted);
}

void LifeCycleWithTheWindow() {
    DeviceWindowUnderTest user;
    user.Open();
    EXPECT_TRUE(user.dtm.Upload());
    for (const std::wstring& title : user.PageTitles()) {
        user.ChoosePage(title);
        RedrawWindow(user.window->Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PauseWithMessagePump(50);
    }
    EXPECT_TRUE(user.window->Close());
}

TEST(Leaks, NoneInOfflineLifeCycles) {
    ExpectNoGrowth(IsLongRun() ? 500 : 20, OfflineLifeCycle);
}

TEST(Leaks, NoneInLifeCyclesWithTheWindowOpenedOnline) {
    ExpectNoGrowth(IsLongRun() ? 20 : 1, LifeCycleWithTheWindow);
}

TEST(Leaks, OfEveryKindWouldBeSeen) {
    const Census growth = GrowthOver(1, [] {
        CreateThread(
            nullptr, 0, [](void*) { return SleepEx(INFINITE, FALSE); }, nullptr, 0, nullptr);
        CreateEventW(nullptr, FALSE, FALSE, nullptr);
        CreateSolidBrush(RGB(1, 2, 3));
        CreateMenu();
        for (const HWND parent : {HWND{}, HWND_MESSAGE})
            CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
        SysAllocStringByteLen(nullptr, 10000);
        new char[20000];
    });
    EXPECT_EQ(growth.handles, 2);
    EXPECT_EQ(growth.threads, 1);
    EXPECT_GE(growth.gdiObjects, 1);
    EXPECT_EQ(growth.userObjects, 3);
    EXPECT_GE(growth.heapBlocks, 2);
    EXPECT_GE(growth.heapBytes, 30000);
}

}  // namespace
