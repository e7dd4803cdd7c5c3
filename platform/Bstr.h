#pragma once

#include <ole2.h>

#include <string>
#include <string_view>
#include <utility>

// A BSTR argument as a text; null is the empty text.
inline std::wstring TextOf(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// Owns a BSTR. It exists for COM calls only: keep texts in std::wstring.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::wstring_view text);
    Bstr(Bstr&& other) noexcept : m_text(other.Detach()) {}
    Bstr& operator=(Bstr other) noexcept {
        std::swap(m_text, other.m_text);
        return *this;
    }
    ~Bstr() { SysFreeString(m_text); }

    // As an input of a call.
    operator BSTR() const noexcept { return m_text; }

    // As an output of a call.
    BSTR* Receive() noexcept {
        SysFreeString(Detach());
        return &m_text;
    }

    // As the answer to our own caller.
    [[nodiscard]] BSTR Detach() noexcept { return std::exchange(m_text, nullptr); }

    std::wstring Text() const { return TextOf(m_text); }

private:
    BSTR m_text = nullptr;
};
