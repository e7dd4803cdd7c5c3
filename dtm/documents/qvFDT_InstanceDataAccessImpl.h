#pragma once

#include "dtm/DtmContext.h"
#include "platform/Dual.h"

// Reads and writes single values of the data set for the frame.
class CqvFDT_InstanceDataAccessImpl : public virtual DtmContext, public Dual<IDtmSingleInstanceDataAccess> {
public:
    using Interfaces = InterfaceTable<IDtmSingleInstanceDataAccess>;

    STDMETHODIMP GetItemList(BSTR* answer) noexcept override;
    STDMETHODIMP Read(BSTR itemSelection, BSTR* answer) noexcept override;
    STDMETHODIMP Write(BSTR itemList, BSTR* answer) noexcept override;

protected:
    ~CqvFDT_InstanceDataAccessImpl() = default;
};
