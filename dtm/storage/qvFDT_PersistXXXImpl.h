#pragma once

#include <ocidl.h>

#include <functional>

#include "dtm/DtmContext.h"
#include "interfaces/DtmServices.h"
#include "platform/Dual.h"

// Turns the data set into bytes and back, and keeps track of whether the frame has stored the latest changes.
class CqvFDT_PersistXXXImpl : public virtual DtmContext,
                              public IPersistStreamInit,
                              public IPersistPropertyBag,
                              public Dual<IqvFdtStorageState> {
public:
    using Interfaces =
        InterfaceTable<IPersistStreamInit, IPersistPropertyBag, Via<IPersist, IPersistStreamInit>, IqvFdtStorageState>;

    // IPersistStreamInit and IPersistPropertyBag
    STDMETHODIMP GetClassID(CLSID* classId) noexcept override;
    STDMETHODIMP InitNew() noexcept override;
    STDMETHODIMP IsDirty() noexcept override;
    STDMETHODIMP Load(IStream* stream) noexcept override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) noexcept override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) noexcept override;
    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* errorLog) noexcept override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) noexcept override;

    // IqvFdtStorageState
    STDMETHODIMP NotifyParametersChanged(long modified) noexcept override;
    STDMETHODIMP IsDirty(long* modified) noexcept override;
    STDMETHODIMP LoadFromStream(IStream* stream) noexcept override;
    STDMETHODIMP SaveToStream(IStream* stream) noexcept override;
    STDMETHODIMP LoadFromPropertyBag(IPropertyBag* bag, IErrorLog* errorLog) noexcept override;
    STDMETHODIMP SaveToPropertyBag(IPropertyBag* bag) noexcept override;

    // True for a change, false once the data set is stored or loaded. Both of these may ask the frame to save, which
    // it may do at once; inside brackets that waits for the end of the outermost one.
    HRESULT OnDataSetModified(bool modified) noexcept;
    HRESULT ModifyBracket(bool begin) noexcept;

protected:
    ~CqvFDT_PersistXXXImpl() = default;

private:
    enum class Trailer { Without, With };

    bool AcceptsDataSet() const noexcept { return State() == dsCREATED || State() == dsPREPARED_TO_RELEASE; }
    HRESULT LoadForFrame(const std::function<HRESULT()>& load) noexcept;
    HRESULT SaveForFrame(bool clearDirty, const std::function<HRESULT()>& save) noexcept;

    // DataSetImage.cpp
    void ReadImage(IStream* stream, Trailer trailer);
    void WriteImage(IStream* stream, Trailer trailer);
    void WriteUpToChannels(IStream* stream);
    void WriteAfterChannels(IStream* stream, Trailer trailer);
    ULONGLONG StreamImageSize();

    // ModifiedMark.cpp
    void RequestSave();
    std::wstring ChangeDocument();
    void ForgetChanges();

    bool m_dirty = false;  // not stored yet for another reason than the modified mark
    bool m_modified = false;
    ULONG m_openBrackets = 0;
};
