#pragma once

#include <map>
#include <string>

#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/FdtVariant.h"

enum HookType {
    HOOK_BEFORE_READ = 1,
    HOOK_AFTER_READ,
    HOOK_BEFORE_WRITE,
    HOOK_AFTER_WRITE,
    HOOK_BEFORE_SET,
    HOOK_AFTER_SET
};

using ParameterHook = HRESULT (*)(IUnknown* handler, ParameterId id);

// One parameter: what it is, where it lives in the device, and its values.
struct ParInfo {
    ParameterKind m_eKind = PARAM_KIND_LOCAL;
    ParameterId m_lId = par::None;
    std::wstring m_bsStrId;  // not unique
    CFdtVariant m_vAddress;  // an AddressInformation text; a number for a local parameter
    std::wstring m_bsName;
    ULONG m_nNameResId = 0;
    std::wstring m_bsDescriptor;
    VARTYPE m_vtDataType = VT_EMPTY;
    ValueKind m_eValueKind = VALUE_KIND_PLAIN;
    CFdtVariant m_vMin;  // equal limits mean none; those of a text or an array count its elements
    CFdtVariant m_vMax;
    CFdtVariant m_vDefault;
    CFdtVariant m_vValue;        // in the data set
    CFdtVariant m_vDeviceValue;  // as last read
    CFdtVariant m_vEnumeration;
    bool m_bPersistent = true;
    ULONG m_lFlags = PARAM_OFFLINE_WRITE | PARAM_DEVICE_READ | PARAM_DEVICE_WRITE | PARAM_TRANSFER;
    ULONG m_lRegisteredFlags = 0;  // as they were when the record entered its collection
    ULONG m_lAttribute1 = 1;
    ULONG m_lAttribute2 = 0;
    std::wstring m_bsAttribute3;
    ULONG m_lExportOptions = 0;
    CFdtVariant m_vUnit;  // a text, or the id of the parameter whose value is the unit
    CFdtVariant m_vExpression;
    std::map<HookType, ParameterHook> m_pfnHooks;
    ULONG m_eItemKind = 0;
    CFdtVariant m_vTypeInformation;
    CFdtVariant m_vPrivateProperties;

    // Whether all of the flags are set.
    bool Has(ULONG flags) const noexcept { return (m_lFlags & flags) == flags; }
    bool InDevice() const noexcept { return m_eKind == PARAM_KIND_DEVICE; }
    // Empty without one.
    std::wstring Expression() const;

    // Both throw E_FAIL for a mask that is not exactly one member, and SetMember also for the data type.
    CFdtVariant GetMember(ULONG mask) const;
    // Throws E_INVALIDARG for a value that does not convert to the member's own type.
    void SetMember(ULONG mask, const VARIANT& value);
};
