#pragma once

// FDT interfaces cross apartments only where their type library is registered, which is a frame's job.
// Registers this program's own description, its TYPELIB resource 1, unless a real frame has installed one.
void EnsureFdtTypeLibrary();
