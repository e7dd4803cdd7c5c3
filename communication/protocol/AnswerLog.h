#pragma once

#include <windows.h>

#include <unordered_map>
#include <utility>

// Numbers the device's answers as they come, and remembers which of them last brought each parameter's value. What
// was sent after an answer can only be answered by a later one.
class AnswerLog {
public:
    using Number = ULONGLONG;

    // What a mark replaced, kept while its value is being reported so that the mark can be taken back.
    struct Mark {
        ULONG id;
        Number by, before;
    };

    // The answer counted last; 0 before the first.
    Number Last() const noexcept { return m_last; }
    void Count() noexcept { ++m_last; }

    // By the answer counted last.
    Mark Brought(ULONG id) { return {id, m_last, std::exchange(m_brought[id], m_last)}; }
    // Unless a later answer has brought the value since: an answer that comes while this one's value is being reported
    // is counted, and so marks with a higher number.
    void TakeBack(const Mark& mark) noexcept {
        if (const auto found = m_brought.find(mark.id); found != m_brought.end() && found->second == mark.by)
            found->second = mark.before;
    }
    bool BroughtAfter(ULONG id, Number answer) const noexcept {
        const auto found = m_brought.find(id);
        return found != m_brought.end() && found->second > answer;
    }

private:
    Number m_last = 0;
    std::unordered_map<ULONG, Number> m_brought;
};
