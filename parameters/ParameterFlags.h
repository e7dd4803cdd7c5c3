#pragma once

#include <ole2.h>

// State and access of a parameter. Stored in data sets.
enum ParameterFlag : ULONG {
    PARAM_OFFLINE_WRITE = 0x001,  // the value may be edited
    PARAM_VALUE_PENDING = 0x002,  // the value has not been written to the device yet
    PARAM_RANGE_ERROR = 0x004,
    PARAM_INVALID = 0x008,  // does not apply at present
    PARAM_DEVICE_READ = 0x010,
    PARAM_DEVICE_WRITE = 0x020,
    PARAM_TRANSFER = 0x040,      // belongs in the upload and download lists
    PARAM_CHANGED = 0x100,       // since the last change document
    PARAM_UNDECIDED = 0x200,     // not editable, for want of a value that decides it; never stored
    PARAM_DEVICE_ERROR = 0x400,  // no device value has been read
    PARAM_CYCLIC = 0x800,        // member of a cyclic update list
};

constexpr ULONG WithFlag(ULONG flags, ULONG flag, bool set) noexcept {
    return set ? flags | flag : flags & ~flag;
}

// The flags, with those of the mask as the source has them.
constexpr ULONG WithFlags(ULONG flags, ULONG mask, ULONG source) noexcept {
    return (flags & ~mask) | (source & mask);
}

enum ParameterKind : ULONG { PARAM_KIND_LOCAL = 0, PARAM_KIND_DEVICE = 1 };

enum ValueKind : USHORT {
    VALUE_KIND_PLAIN = 0,
    VALUE_KIND_ENUM = 1,
    VALUE_KIND_BITENUM = 2,
    VALUE_KIND_PLAIN_FLOAT = VT_R4,  // these two name the type where the type information does not
    VALUE_KIND_PLAIN_TEXT = VT_BSTR,
    VALUE_KIND_REFERENCE = 16,  // stands for the parameter whose id its data-set value holds
};

// The masks of IqvFdtParameterInfo, each with the type in which the member travels where that is fixed.
enum ParameterMember : ULONG {
    PARINFO_KIND = 0x1,  // VT_UI4
    PARINFO_ADDRESS = 0x2,
    PARINFO_NAME = 0x4,           // VT_BSTR
    PARINFO_NAME_RESOURCE = 0x8,  // VT_UI4
    PARINFO_DATA_TYPE = 0x10,     // VT_UI2, read-only
    PARINFO_MINIMUM = 0x20,
    PARINFO_MAXIMUM = 0x40,
    PARINFO_VALUE = 0x80,
    PARINFO_DEFAULT = 0x100,
    PARINFO_PERSISTENT = 0x200,       // VT_BOOL; test it for non-zero
    PARINFO_ATTRIBUTE1 = 0x400,       // VT_UI4
    PARINFO_ATTRIBUTE2 = 0x800,       // VT_UI4
    PARINFO_ATTRIBUTE3 = 0x1000,      // VT_BSTR
    PARINFO_EXPORT_OPTIONS = 0x2000,  // VT_UI4
    PARINFO_FLAGS = 0x4000,           // VT_UI4
    PARINFO_DESCRIPTOR = 0x8000,      // VT_BSTR
    PARINFO_ENUMERATION = 0x10000,
    PARINFO_VALUE_KIND = 0x20000,  // VT_UI2
    PARINFO_UNIT = 0x40000,
    PARINFO_EXPRESSION = 0x80000,
    PARINFO_STRING_ID = 0x100000,  // VT_BSTR
    PARINFO_DEVICE_VALUE = 0x200000,
    PARINFO_TYPE_INFORMATION = 0x400000,
    PARINFO_PRIVATE_PROPERTIES = 0x800000,
    PARINFO_EXISTS = 0x80000000,  // VT_BOOL; no member, but whether there is such a parameter
};
