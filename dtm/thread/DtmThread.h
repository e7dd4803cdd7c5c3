#pragma once

#include "dtm/thread/qvFDT_DtmThreadImpl.h"

// The positioner's worker thread. It holds a transfer back while the DTM is going online or offline.
class CDtmThread : public CqvFDT_DtmThreadImpl, public Dual<IDtmThread> {
public:
    using Interfaces = InterfaceTable<IDtmThread, Via<IDispatch, IDtmThread>, CqvFDT_DtmThreadImpl::Interfaces>;

private:
    bool FilterDtmMessage(DtmThreadMessage id, const VARIANT& param) override;
    bool HandleUserThreadMessage(DtmThreadMessage id) override;
};
