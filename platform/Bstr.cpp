#include "platform/Bstr.h"

#include "platform/Error.h"

Bstr::Bstr(std::wstring_view text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!m_text) Throw(E_OUTOFMEMORY);
}
