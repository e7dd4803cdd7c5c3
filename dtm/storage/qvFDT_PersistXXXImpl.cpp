#include "dtm/storage/qvFDT_PersistXXXImpl.h"

#include "interfaces/Channels.h"
#include "interfaces/VK_6930_FF.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "platform/Com.h"
#include "support/StreamRecords.h"

namespace {

constexpr wchar_t kImageProperty[] = L"DTM_DATA";

}  // namespace

STDMETHODIMP CqvFDT_PersistXXXImpl::GetClassID(CLSID* classId) noexcept {
    RETURN_IF_NULL(classId, E_POINTER);
    *classId = CLSID__VK_FF;
    return S_OK;
}

STDMETHODIMP CqvFDT_PersistXXXImpl::InitNew() noexcept {
    if (!AcceptsDataSet()) return S_FALSE;
    Setup().dataSetText.clear();
    Setup().loadedFromStorage = false;  // after a load that failed, or a release

    VARIANT_BOOL ok = VARIANT_FALSE;
    if (FAILED(ParameterHandler().IsAvailable(&ok)) || !ok) return S_FALSE;
    if (const auto channels = Self<IqvFdtChannelContainer4>())
        if (FAILED(channels->CreateChannelCollection(&ok)) || !ok) return S_FALSE;

    m_dirty = true;
    EnterState(dsINIT_NEW);
    return S_OK;
}

STDMETHODIMP CqvFDT_PersistXXXImpl::IsDirty() noexcept {
    return m_dirty || m_modified ? S_OK : S_FALSE;
}

STDMETHODIMP CqvFDT_PersistXXXImpl::GetSizeMax(ULARGE_INTEGER* size) noexcept try {
    RETURN_IF_NULL(size, E_POINTER);
    size->QuadPart = StreamImageSize();
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT CqvFDT_PersistXXXImpl::LoadForFrame(const std::function<HRESULT()>& load) noexcept {
    if (!AcceptsDataSet() || FAILED(Attempt(load))) return S_FALSE;
    m_dirty = false;
    EnterState(dsLOADED);
    return S_OK;
}

HRESULT CqvFDT_PersistXXXImpl::SaveForFrame(bool clearDirty, const std::function<HRESULT()>& save) noexcept {
    if (!InState(dsCONFIGURED, dsONLINE)) return S_FALSE;
    // Every save clears the modified mark, but one that only makes a copy must leave the instance dirty.
    const bool wasDirty = IsDirty() == S_OK;
    RETURN_IF_FAILED(Attempt(save));
    m_dirty = wasDirty && !clearDirty;
    return S_OK;
}

STDMETHODIMP CqvFDT_PersistXXXImpl::Load(IStream* stream) noexcept {
    return LoadForFrame([&] {
        ReadImage(stream, Trailer::With);
        return OnDataSetModified(false);
    });
}

STDMETHODIMP CqvFDT_PersistXXXImpl::Save(IStream* stream, BOOL clearDirty) noexcept {
    return SaveForFrame(clearDirty, [&] {
        WriteImage(stream, Trailer::With);
        return OnDataSetModified(false);
    });
}

STDMETHODIMP CqvFDT_PersistXXXImpl::Load(IPropertyBag* bag, IErrorLog* errorLog) noexcept {
    return LoadForFrame([&] { return LoadFromPropertyBag(bag, errorLog); });
}

STDMETHODIMP CqvFDT_PersistXXXImpl::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) noexcept {
    return SaveForFrame(clearDirty, [&] { return SaveToPropertyBag(bag); });
}

STDMETHODIMP CqvFDT_PersistXXXImpl::LoadFromStream(IStream* stream) noexcept try {
    ReadImage(stream, Trailer::Without);
    return OnDataSetModified(false);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_PersistXXXImpl::SaveToStream(IStream* stream) noexcept try {
    WriteImage(stream, Trailer::Without);
    return OnDataSetModified(false);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_PersistXXXImpl::LoadFromPropertyBag(IPropertyBag* bag, IErrorLog* errorLog) noexcept try {
    RETURN_IF_NULL(bag, E_POINTER);
    // Asked for the one type that can be an image, with no array yet: a bag that is asked for any type may make
    // whatever object it holds under the name.
    Variant image;
    image.vt = kByteArray;
    RETURN_IF_FAILED(bag->Read(kImageProperty, &image, errorLog));
    if (image.vt != kByteArray || !image.parray || image.parray->cDims != 1) return E_FAIL;
    return LoadFromStream(CreateMemoryStream(BytesOf(image)).Get());
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_PersistXXXImpl::SaveToPropertyBag(IPropertyBag* bag) noexcept try {
    RETURN_IF_NULL(bag, E_POINTER);
    const auto stream = CreateMemoryStream();
    WriteImage(stream.Get(), Trailer::Without);
    Variant image = MakeByteArray(ContentOf(stream.Get()));
    RETURN_IF_FAILED(bag->Write(kImageProperty, &image));
    return OnDataSetModified(false);
}
CATCH_AS_HRESULT
