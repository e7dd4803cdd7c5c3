#include "tests/faults/FaultRun.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "host/ManyApartments.h"

namespace {

// Beyond the longest wait of the DTM, 60 s, and everything around it.
constexpr DWORD kCaseLimitMs = 150000;

const char* g_runningCase = "outside any case";

std::string Seed() {
    const char* seed = std::getenv("FAULTS_SEED");
    return seed ? seed : "1";
}

std::string TestName() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + "." + test->name();
}

void CALLBACK OnHang(void*, BOOLEAN) {
    std::printf("HANG: %s\n", g_runningCase);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
}

// Ahead of every handler, because COM turns a crash inside a call between apartments into a failure code.
LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION || record.ExceptionCode == EXCEPTION_STACK_OVERFLOW ||
        record.ExceptionCode == EXCEPTION_INT_DIVIDE_BY_ZERO || record.ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION) {
        std::printf("CRASH %08lX at %p: %s\n", record.ExceptionCode, record.ExceptionAddress, g_runningCase);
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

class Process : public testing::Environment {
    void SetUp() override {
        AddVectoredExceptionHandler(TRUE, OnException);
        AllowManyApartments();
    }
};

const testing::Environment* const g_process = testing::AddGlobalTestEnvironment(new Process);

}  // namespace

bool IsLongRun() {
    return std::getenv("FAULTS_LONG");
}

Dice::Dice() {
    const std::string text = Seed() + TestName();
    std::seed_seq seed(text.begin(), text.end());
    m_engine.seed(seed);
}

Case::Case(const std::string& name) : m_name(name + ", seed " + Seed()), m_trace(__FILE__, __LINE__, m_name) {
    g_runningCase = m_name.c_str();
    EXPECT_TRUE(CreateTimerQueueTimer(&m_timer, nullptr, OnHang, nullptr, kCaseLimitMs, 0, WT_EXECUTEINTIMERTHREAD));
}

Case::~Case() {
    DeleteTimerQueueTimer(nullptr, m_timer, INVALID_HANDLE_VALUE);
    g_runningCase = "outside any case";
}

void ReportFigures(const std::string& figures) {
    std::printf("figures of %s: %s\n", TestName().c_str(), figures.c_str());
}
