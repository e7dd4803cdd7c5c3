// The extent, in each of the media that containers use.

#include "platform/window/ActiveXControl.h"

namespace {

constexpr wchar_t kStreamName[] = L"Contents";

constexpr struct {
    const wchar_t* name;
    LONG SIZEL::*side;
} kProperties[] = {{L"_cx", &SIZEL::cx}, {L"_cy", &SIZEL::cy}};

}  // namespace

STDMETHODIMP ActiveXControl::GetClassID(CLSID* classId) noexcept {
    RETURN_IF_NULL(classId, E_POINTER);
    *classId = m_classId;
    return S_OK;
}

STDMETHODIMP ActiveXControl::Load(IStream* stream) noexcept {
    RETURN_IF_NULL(stream, E_POINTER);
    SIZEL extent;
    ULONG read = 0;
    RETURN_IF_FAILED(stream->Read(&extent, sizeof extent, &read));
    if (read != sizeof extent) return STG_E_READFAULT;
    m_extent = extent;
    return S_OK;
}

STDMETHODIMP ActiveXControl::Save(IStream* stream, BOOL) noexcept {
    RETURN_IF_NULL(stream, E_POINTER);
    return stream->Write(&m_extent, sizeof m_extent, nullptr);
}

STDMETHODIMP ActiveXControl::GetSizeMax(ULARGE_INTEGER* size) noexcept {
    RETURN_IF_NULL(size, E_POINTER);
    size->QuadPart = sizeof m_extent;
    return S_OK;
}

STDMETHODIMP ActiveXControl::Load(IStorage* storage) noexcept {
    RETURN_IF_NULL(storage, E_POINTER);
    ComPtr<IStream> stream;
    RETURN_IF_FAILED(storage->OpenStream(kStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream));
    return Load(stream.Get());
}

STDMETHODIMP ActiveXControl::Save(IStorage* storage, BOOL) noexcept {
    RETURN_IF_NULL(storage, E_POINTER);
    ComPtr<IStream> stream;
    RETURN_IF_FAILED(
        storage->CreateStream(kStreamName, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream));
    return Save(stream.Get(), TRUE);
}

STDMETHODIMP ActiveXControl::Load(IPropertyBag* bag, IErrorLog* log) noexcept {
    RETURN_IF_NULL(bag, E_POINTER);
    for (const auto& [name, side] : kProperties)
        if (Variant value(0L); SUCCEEDED(bag->Read(name, &value, log)) && value.vt == VT_I4)
            m_extent.*side = value.lVal;
    return S_OK;
}

STDMETHODIMP ActiveXControl::Save(IPropertyBag* bag, BOOL, BOOL) noexcept {
    RETURN_IF_NULL(bag, E_POINTER);
    for (const auto& [name, side] : kProperties) {
        Variant value(m_extent.*side);
        RETURN_IF_FAILED(bag->Write(name, &value));
    }
    return S_OK;
}
