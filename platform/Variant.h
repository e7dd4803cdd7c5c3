#pragma once

#include <ole2.h>

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

constexpr VARIANT_BOOL ToVariantBool(bool value) noexcept {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

inline constexpr VARTYPE kVariantArray = VT_ARRAY | VT_VARIANT;
inline constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;
inline constexpr VARTYPE kTextArray = VT_ARRAY | VT_BSTR;

// The automation type of a C++ number; VT_EMPTY for any other type. A VARIANT_BOOL is a short, hence VT_I2.
template <class T>
inline constexpr VARTYPE kVarTypeOf = [] {
    if constexpr (std::is_enum_v<T>) {
        return kVarTypeOf<std::underlying_type_t<T>>;
    } else if constexpr (std::same_as<T, bool>) {
        return VT_BOOL;
    } else if constexpr (std::floating_point<T>) {
        return sizeof(T) == sizeof(float) ? VT_R4 : VT_R8;
    } else if constexpr (std::signed_integral<T>) {
        return sizeof(T) == 1 ? VT_I1 : sizeof(T) == 2 ? VT_I2 : sizeof(T) == 4 ? VT_I4 : VT_I8;
    } else if constexpr (std::unsigned_integral<T>) {
        return sizeof(T) == 1 ? VT_UI1 : sizeof(T) == 2 ? VT_UI2 : sizeof(T) == 4 ? VT_UI4 : VT_UI8;
    } else {
        return VT_EMPTY;
    }
}();

template <class T>
concept VariantScalar = kVarTypeOf<T>
!= VT_EMPTY;

// The content of a VARIANT whose type is known to be kVarTypeOf<T>.
template <VariantScalar T>
T ScalarOf(const VARIANT& value) noexcept {
    if constexpr (std::same_as<T, bool>) {
        return value.boolVal != VARIANT_FALSE;
    } else {
        T scalar;
        memcpy(&scalar, &value.llVal, sizeof scalar);
        return scalar;
    }
}

// Owns a VARIANT. Pass it as it is for an input of a call, Receive() for an output, and Detach() to our own caller.
class Variant : public VARIANT {
public:
    Variant() noexcept : VARIANT{} {}

    template <VariantScalar T>
    Variant(T value) noexcept : Variant() {
        vt = kVarTypeOf<T>;
        if constexpr (std::same_as<T, bool>)
            boolVal = ToVariantBool(value);
        else
            memcpy(&llVal, &value, sizeof value);
    }

    Variant(std::wstring_view text);
    Variant(const std::wstring& text) : Variant(std::wstring_view(text)) {}
    // Null gives a VT_BSTR that holds null.
    Variant(const wchar_t* text);
    Variant(IUnknown* object) noexcept;
    Variant(const VARIANT& other);

    Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
    Variant(Variant&& other) noexcept : VARIANT(other.Detach()) {}
    Variant& operator=(Variant other) noexcept {
        std::swap<VARIANT>(*this, other);
        return *this;
    }
    ~Variant() { VariantClear(this); }

    bool IsEmpty() const noexcept { return vt == VT_EMPTY; }

    VARIANT* Receive() noexcept {
        *this = Variant();
        return this;
    }

    [[nodiscard]] VARIANT Detach() noexcept { return std::exchange<VARIANT>(*this, VARIANT{}); }
};
