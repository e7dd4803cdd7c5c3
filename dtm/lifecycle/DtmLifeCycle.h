#pragma once

#include "dtm/kernel/DtmKernel.h"

// The steps by which a frame sets the DTM up, gives it a channel, and takes everything back.
// A step that the state does not allow, or that does not work out, answers S_FALSE and FALSE.
class DtmLifeCycle : public virtual DtmKernel, public Dual<IDtm>, public Dual<IDtm2> {
public:
    using Interfaces = InterfaceTable<IDtm, IDtm2>;

    // SetUp.cpp
    STDMETHODIMP Environment(BSTR systemTag, IFdtContainer* container, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Environment2(BSTR systemTag, IFdtContainer* container, BSTR frameVersion,
                              VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP InitNew(BSTR deviceType, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Config(BSTR userInformation, VARIANT_BOOL* ok) noexcept override;

    // FrameRequests.cpp
    STDMETHODIMP SetLanguage(long languageId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GetFunctions(BSTR operationState, BSTR* functions) noexcept override;
    STDMETHODIMP InvokeFunctionRequest(BSTR invokeId, BSTR functionCall, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP PrivateDialogEnabled(VARIANT_BOOL enabled, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP SetSystemGuiLabel(BSTR document, VARIANT_BOOL* ok) noexcept override;

    // Release.cpp
    STDMETHODIMP SetCommunication(IFdtCommunication* channel, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP PrepareToReleaseCommunication(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ReleaseCommunication(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP PrepareToDelete(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL* ok) noexcept override;

protected:
    ~DtmLifeCycle() = default;

private:
    // Throws E_FAIL for a text that does not load.
    XmlDocument RequireDocument(BSTR xml);

    void SetEnvironment(BSTR systemTag, IFdtContainer* container);
    void ReadFrameVersion(BSTR frameVersion);
    void StartDtm();
    bool SelectDeviceType(const XmlNode& deviceType);
    void InitDataSet();
    void RegisterChannels();
    void ApplyUserLevel(BSTR userInformation);

    HRESULT AttachChannel(IUnknown* channel);
    bool CloseOpenControls();
    bool ReleaseChannels();
};
