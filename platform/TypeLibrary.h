#pragma once

#include <oaidl.h>

#include "platform/ComPtr.h"

// A TYPELIB resource of this module, loaded without touching the registry; null when there is none of that number.
ComPtr<ITypeLib> LoadEmbeddedTypeLibrary(int resource);

// Version 1 of a library, as the registry has it; null when it has none.
ComPtr<ITypeLib> LoadRegisteredTypeLibrary(REFGUID id) noexcept;

// The description of an interface or class, from TYPELIB resources 1, 2, ... of this module.
ComPtr<ITypeInfo> EmbeddedTypeInfo(REFGUID id);

void RegisterEmbeddedTypeLibrary(int resource);
void UnregisterEmbeddedTypeLibrary(int resource);
