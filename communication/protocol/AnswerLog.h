#pragma once

#include <windows.h>

#include <unordered_map>

// Numbers the device's answers as they come, and remembers which of them last brought each parameter's value. What
// was sent after an answer can only be answered by a later one.
class AnswerLog {
public:
    using Number = ULONGLONG;

    // The answer counted last; 0 before the first.
    Number Last() const noexcept { return m_last; }
    void Count() noexcept { ++m_last; }

    // By the answer counted last.
    void Brought(ULONG id) { m_brought[id] = m_last; }
    bool BroughtAfter(ULONG id, Number answer) const noexcept {
        const auto found = m_brought.find(id);
        return found != m_brought.end() && found->second > answer;
    }

private:
    Number m_last = 0;
    std::unordered_map<ULONG, Number> m_brought;
};
