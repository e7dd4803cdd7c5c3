#include "dtm/thread/DtmLink.h"

#include "support/DtmStateOf.h"
#include "support/FdtVariant.h"

DtmState DtmLink::State() const {
    return DtmStateOf(RequireDtm<IqvFdtBaseDTM>());
}

void DtmLink::SetState(DtmState state) const {
    ThrowIfFailed(RequireDtm<IqvFdtBaseDTM>()->SetDtmState(state));
}

Bstr DtmLink::SystemTag() const {
    Bstr systemTag;
    ThrowIfFailed(RequireDtm<IqvFdtBaseDTM>()->GetSystemTag(systemTag.Receive()));
    return systemTag;
}

void DtmLink::FireDtmEvent(DtmEvent id, const VARIANT& data) const {
    ThrowIfFailed(RequireDtm<IqvFdtDtmEvents>()->OnDtmEvent(CFdtVariant(id), data));
}

void DtmLink::SendStateDocument(const std::wstring& document) const {
    const Bstr systemTag = SystemTag();
    RequireFrame<IFrameStateEvents>(E_NOINTERFACE)->OnStateChanged(systemTag, Bstr(document));
}
