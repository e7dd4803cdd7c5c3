#pragma once

#include "ui/frame/qvFDT_WtlTreePPFrameImpl.h"

// The user interface of the function "Device": the positioner's online pages.
class CTreePPFrame : public CqvFDT_WtlTreePPFrameImpl, public Dual<ITreePPFrame> {
public:
    using Interfaces = InterfaceTable<ITreePPFrame, Via<IDispatch, ITreePPFrame>, CqvFDT_BasePPFrameImpl::Interfaces>;

    CTreePPFrame();

private:
    HRESULT FinalConstruct() override;
};

// A tree frame without pages, which therefore never starts. It is registered, but no function offers it.
class CTreePPFrame2 : public CqvFDT_WtlTreePPFrameImpl, public Dual<ITreePPFrame2> {
public:
    using Interfaces = InterfaceTable<ITreePPFrame2, Via<IDispatch, ITreePPFrame2>, CqvFDT_BasePPFrameImpl::Interfaces>;

    CTreePPFrame2();
};
