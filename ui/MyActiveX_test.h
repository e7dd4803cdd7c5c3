#pragma once

#include "interfaces/VK_6930_FF.h"
#include "ui/FrameIds.h"
#include "ui/qvFDT_IDtmActiveXControlImpl.h"

// The smallest user interface of the DTM: no parameters, and no function that offers it.
class CMyActiveX_test : public CqvFDT_IDtmActiveXControlImpl, public Dual<IMyActiveX_test> {
public:
    using Interfaces =
        InterfaceTable<IMyActiveX_test, Via<IDispatch, IMyActiveX_test>, CqvFDT_IDtmActiveXControlImpl::Interfaces>;

    CMyActiveX_test() : CqvFDT_IDtmActiveXControlImpl(CLSID_MyActiveX_test, IDD_MYACTIVEX_TEST, {}, AXDLG_ONLINE) {}
};
