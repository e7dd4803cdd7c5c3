#pragma once

#include "communication/connection/qvFDT_FFH1ConnectionImpl.h"

// The positioner DTM's connection.
class CMyConnection : public CqvFDT_FFH1ConnectionImpl, public Dual<IMyConnection> {
public:
    using Interfaces =
        InterfaceTable<IMyConnection, Via<IDispatch, IMyConnection>, CqvFDT_FFH1ConnectionImpl::Interfaces>;

private:
    // This is what takes the DTM online.
    void OnDeviceOpened() override {
        const Hold site = HoldSite();
        if (const auto dtm = Query<I_VK_FF>(site->client)) dtm->StartPeriodicUpdate();
    }
};
