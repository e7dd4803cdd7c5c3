#pragma once

#include "platform/ComPtr.h"

// Makes the calling thread a single-threaded apartment. Declare it before anything that holds an interface.
class Apartment {
public:
    Apartment() { ThrowIfFailed(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    ~Apartment() { CoUninitialize(); }
};

// An interface pointer on its way to another apartment. If nobody takes it, the reference is given back.
template <class Interface>
class Marshalled {
public:
    Marshalled() = default;
    explicit Marshalled(Interface* object) {
        ThrowIfFailed(CoMarshalInterThreadInterfaceInStream(__uuidof(Interface), object, &m_stream));
    }
    Marshalled(Marshalled&&) noexcept = default;
    Marshalled& operator=(Marshalled other) noexcept {
        m_stream.Swap(other.m_stream);
        return *this;
    }
    ~Marshalled() {
        if (m_stream) CoReleaseMarshalData(m_stream.Get());
    }

    // Once, in the receiving apartment. Null when the pointer did not arrive.
    ComPtr<Interface> Take() noexcept {
        ComPtr<Interface> object;
        if (m_stream) CoGetInterfaceAndReleaseStream(m_stream.Detach(), IID_PPV_ARGS(object.GetAddressOf()));
        return object;
    }

private:
    ComPtr<IStream> m_stream;
};
