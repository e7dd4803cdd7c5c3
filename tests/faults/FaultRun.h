#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>

// The fault tests run in a short form, or with FAULTS_LONG set in a long one. FAULTS_SEED seeds both.

bool IsLongRun();

// The running test's random numbers. They follow from the seed and the test's name alone.
class Dice {
public:
    Dice();

    size_t Below(size_t bound) { return bound ? m_engine() % bound : 0; }
    bool OneIn(size_t chances) { return Below(chances) == 0; }
    const auto& OneOf(const auto& choices) { return choices[Below(std::size(choices))]; }

private:
    std::mt19937 m_engine;
};

// One of the many cases of a test. While it lives, a failure, a crash and a hang are all reported under its name and
// the seed; the last two end the process.
class Case {
public:
    explicit Case(const std::string& name);
    Case(const Case&) = delete;
    Case& operator=(const Case&) = delete;
    ~Case();

private:
    const std::string m_name;
    const testing::ScopedTrace m_trace;
    void* m_timer = nullptr;
};

// A line of the run's summary.
void ReportFigures(const std::string& figures);
