#include <algorithm>

#include "platform/ComServer.h"

namespace {

class ClassFactory : public ComObject, public IClassFactory {
public:
    using Interfaces = InterfaceTable<IClassFactory>;

    explicit ClassFactory(const ClassEntry& entry) : m_entry(entry) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) noexcept override try {
        RETURN_IF_NULL(result, E_POINTER);
        *result = nullptr;
        if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        return m_entry.create(outer)->QueryInterface(iid, result);
    }
    CATCH_AS_HRESULT

    STDMETHODIMP LockServer(BOOL lock) noexcept override {
        lock ? Module::Lock() : Module::Unlock();
        return S_OK;
    }

private:
    const ClassEntry& m_entry;
};

}  // namespace

HRESULT ComServer::GetClassObject(REFCLSID classId, REFIID iid, void** result) const noexcept try {
    RETURN_IF_NULL(result, E_POINTER);
    *result = nullptr;
    const auto entry = std::ranges::find_if(classes, [&](const ClassEntry& e) { return e.classId == classId; });
    if (entry == classes.end()) return CLASS_E_CLASSNOTAVAILABLE;
    return Create<ClassFactory>(*entry)->QueryInterface(iid, result);
}
CATCH_AS_HRESULT
