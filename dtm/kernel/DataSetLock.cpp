#include "dtm/kernel/DataSetLock.h"

#include "interfaces/DtmServices.h"
#include "platform/Bstr.h"

HRESULT DataSetLock::Lock(bool counted) {
    const auto frame = m_dtm.Frame<IFdtContainer>();
    RETURN_IF_NULL(frame, E_POINTER);
    if (counted) ++m_users;
    m_releasePending = false;
    if (m_held || m_heldElsewhere) return S_OK;

    VARIANT_BOOL granted = VARIANT_FALSE;
    m_held = SUCCEEDED(frame->LockDataSet(Bstr(m_dtm.Setup().systemTag), &granted)) && granted;
    return S_OK;
}

HRESULT DataSetLock::Release() {
    if (m_users == 0) return E_UNEXPECTED;
    m_releasePending = --m_users == 0 && m_held;
    return UnlockIfDue();
}

HRESULT DataSetLock::UnlockIfDue() {
    const auto frame = m_dtm.Frame<IFdtContainer>();
    RETURN_IF_NULL(frame, E_POINTER);
    if (!m_releasePending || m_users != 0 || HasUnstoredChanges()) return S_OK;
    m_held = m_releasePending = false;

    const Bstr systemTag(m_dtm.Setup().systemTag);
    VARIANT_BOOL unlocked = VARIANT_FALSE;
    if (SUCCEEDED(frame->UnlockDataSet(systemTag, &unlocked)) && unlocked) return S_OK;

    std::wstring text = m_dtm.ToolkitText(ToolkitMessage::UnlockFailed);
    if (text.empty()) text = L"UnlockDataSet failed. Please clean up database.";
    if (const auto events = m_dtm.Frame<IFrameDtmEvents>()) events->OnErrorMessage(systemTag, Bstr(text));
    return E_FAIL;
}

bool DataSetLock::HasUnstoredChanges() const {
    long modified = 0;
    ThrowIfFailed(Require<IqvFdtStorageState>(m_dtm.ControllingUnknown())->IsDirty(&modified));
    return modified != 0;
}
