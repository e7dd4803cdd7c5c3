#pragma once

#include "dtm/documents/qvFDT_DeviceDataAccessImpl.h"
#include "dtm/documents/qvFDT_DtmInformationImpl.h"
#include "dtm/documents/qvFDT_DtmParameterImpl.h"
#include "dtm/documents/qvFDT_ExtDocumentMgr.h"
#include "dtm/documents/qvFDT_ImportExportImpl.h"
#include "dtm/documents/qvFDT_InstanceDataAccessImpl.h"
#include "dtm/events/DtmEventDispatcher.h"
#include "dtm/events/qvFDT_FdtEventsImpl.h"
#include "dtm/lifecycle/DataSetDiagnosis.h"
#include "dtm/lifecycle/DtmLifeCycle.h"
#include "dtm/online/OnlineDiagnosis.h"
#include "dtm/storage/qvFDT_PersistXXXImpl.h"

// Everything of a device DTM that does not depend on the device.
class CqvFDT_BaseDTMImpl : public DtmLifeCycle,
                           public DtmEventDispatcher,
                           public CqvFDT_FdtEventsImpl,
                           public OnlineDiagnosis,
                           public DataSetDiagnosis,
                           public CqvFDT_PersistXXXImpl,
                           public CqvFDT_DtmParameterImpl,
                           public CqvFDT_ImportExportImpl,
                           public CqvFDT_InstanceDataAccessImpl,
                           public CqvFDT_DeviceDataAccessImpl,
                           public CqvFDT_DtmInformationImpl,
                           public CqvFDT_ExtDocumentMgr {
public:
    using Interfaces =
        InterfaceTable<DtmKernel::Interfaces, DtmLifeCycle::Interfaces, DtmEventDispatcher::Interfaces,
                       CqvFDT_FdtEventsImpl::Interfaces, OnlineDiagnosis::Interfaces, DataSetDiagnosis::Interfaces,
                       CqvFDT_PersistXXXImpl::Interfaces, CqvFDT_DtmParameterImpl::Interfaces,
                       CqvFDT_ImportExportImpl::Interfaces, CqvFDT_InstanceDataAccessImpl::Interfaces,
                       CqvFDT_DeviceDataAccessImpl::Interfaces, CqvFDT_DtmInformationImpl::Interfaces,
                       CqvFDT_ExtDocumentMgr::Interfaces>;

protected:
    ~CqvFDT_BaseDTMImpl() = default;

private:
    // ParameterHandlerOwner
    void BracketModification(bool begin) override { ModifyBracket(begin); }
    void MarkDataSetModified() override { OnDataSetModified(true); }
};
