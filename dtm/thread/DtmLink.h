#pragma once

#include <string>

#include "interfaces/DtmCore.h"
#include "interfaces/DtmEvents.h"
#include "interfaces/DtmState.h"
#include "interfaces/Fdt.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"

// The DTM and its frame as another apartment sees them. Every call runs on the frame's thread, and meanwhile this
// apartment serves incoming calls. A call throws E_FAIL while the object that it needs is not attached.
class DtmLink {
public:
    // Null detaches.
    void AttachDtm(IUnknown* dtm) noexcept { m_spDtm = Query<IqvFdtBaseDTM>(dtm); }
    void AttachFrame(IUnknown* container) noexcept { m_spFrameContainer = Query<IFdtContainer>(container); }

    // Null when the interface is not to be had.
    template <class Interface>
    ComPtr<Interface> Dtm() const noexcept {
        return Query<Interface>(m_spDtm);
    }

    template <class Interface>
    ComPtr<Interface> RequireDtm(HRESULT missing = E_FAIL) const {
        return Require<Interface>(m_spDtm, missing);
    }

    template <class Interface = IFrameDtmEvents>
    ComPtr<Interface> RequireFrame(HRESULT missing = E_FAIL) const {
        return Require<Interface>(m_spFrameContainer, missing);
    }

    DtmState State() const;
    void SetState(DtmState state) const;
    Bstr SystemTag() const;
    void FireDtmEvent(DtmEvent id, const VARIANT& data) const;
    void SendStateDocument(const std::wstring& document) const;

    // Calls one of the frame's callbacks that begin with the system tag.
    template <class Callback, class... Arguments>
    void NotifyFrame(Callback callback, const Arguments&... arguments) const {
        const Bstr systemTag = SystemTag();
        ThrowIfFailed((RequireFrame().Get()->*callback)(systemTag, arguments...));
    }

private:
    ComPtr<IqvFdtBaseDTM> m_spDtm;
    ComPtr<IFdtContainer> m_spFrameContainer;
};
