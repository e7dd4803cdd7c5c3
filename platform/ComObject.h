#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "platform/ComPtr.h"
#include "platform/Module.h"

// A COM class derives from ComObject and from its interfaces, lists them, and leaves IUnknown to Create:
//
//     class Lamp : public ComObject, public Dual<ILamp> {
//     public:
//         using Interfaces = InterfaceTable<ILamp, Via<IDispatch, ILamp>>;
//     };
//     Object<Lamp> lamp = Create<Lamp>();
//
// A class that is one part of a larger object derives from ComObject virtually, and the whole lists the part's table
// in its own.
class ComObject {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // The object's identity, or its aggregator's. Not available in constructors and destructors.
    IUnknown* ControllingUnknown() const noexcept { return m_controllingUnknown; }

    // Another interface of the same object; null when it has none.
    template <class Interface>
    ComPtr<Interface> Self() const noexcept {
        return Query<Interface>(m_controllingUnknown);
    }

    // Hold the result across a call that pumps messages or lets an owner drop its reference.
    [[nodiscard]] ComPtr<IUnknown> KeepAlive() const noexcept { return m_controllingUnknown; }

protected:
    ComObject() = default;
    ~ComObject() = default;

    // These run on the complete object, so they may use its interfaces. A failure ends the creation.
    virtual HRESULT FinalConstruct() { return S_OK; }
    virtual void FinalRelease() noexcept {}

private:
    template <class>
    friend class ComInstance;

    IUnknown* m_controllingUnknown = nullptr;
    ModuleLock m_moduleLock;
};

// A table entry for an interface that the class inherits more than once, such as IDispatch.
template <class Interface, class Through>
struct Via {
    template <class Class>
    static void* Find(Class* object, REFIID iid) noexcept {
        return iid == __uuidof(Interface) ? static_cast<Interface*>(static_cast<Through*>(object)) : nullptr;
    }
};

// What QueryInterface answers. An entry is an interface, a Via or another table; the first match wins.
template <class... Entries>
struct InterfaceTable {
    template <class Class>
    static void* Find([[maybe_unused]] Class* object, [[maybe_unused]] REFIID iid) noexcept {
        void* found = nullptr;
        static_cast<void>(((found = Finder<Entries>::Find(object, iid)) || ...));
        return found;
    }

private:
    template <class Entry>
    using Finder = std::conditional_t<std::is_base_of_v<IUnknown, Entry>, Via<Entry, Entry>, Entry>;
};

// Completes a class with IUnknown, standing alone or aggregated.
template <class Class>
class ComInstance final : public Class {
public:
    // The new object, with the one reference of its own IUnknown, which is what an aggregator holds.
    template <class... Arguments>
    static std::pair<ComInstance*, ComPtr<IUnknown>> Make(IUnknown* outer, Arguments&&... arguments) {
        auto* instance = new ComInstance(outer, std::forward<Arguments>(arguments)...);
        ComPtr<IUnknown> inner = &instance->m_inner;
        ThrowIfFailed(static_cast<ComObject*>(instance)->FinalConstruct());
        return {instance, std::move(inner)};
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override {
        return this->ControllingUnknown()->QueryInterface(iid, result);
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return this->ControllingUnknown()->AddRef(); }
    STDMETHODIMP_(ULONG) Release() noexcept override { return this->ControllingUnknown()->Release(); }

private:
    class InnerUnknown final : public IUnknown {
    public:
        explicit InnerUnknown(ComInstance& instance) : m_instance(instance) {}

        STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override {
            RETURN_IF_NULL(result, E_POINTER);
            *result = iid == __uuidof(IUnknown) ? static_cast<IUnknown*>(this)
                                                : Class::Interfaces::Find(static_cast<Class*>(&m_instance), iid);
            RETURN_IF_NULL(*result, E_NOINTERFACE);
            static_cast<IUnknown*>(*result)->AddRef();
            return S_OK;
        }

        STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++m_references; }

        STDMETHODIMP_(ULONG) Release() noexcept override {
            if (const ULONG left = --m_references) return left;
            m_references = 1;  // FinalRelease may take and drop references
            static_cast<ComObject&>(m_instance).FinalRelease();
            delete &m_instance;
            return 0;
        }

    private:
        ComInstance& m_instance;
        std::atomic<ULONG> m_references = 0;
    };

    template <class... Arguments>
    explicit ComInstance(IUnknown* outer, Arguments&&... arguments) : Class(std::forward<Arguments>(arguments)...) {
        static_cast<ComObject*>(this)->m_controllingUnknown = outer ? outer : &m_inner;
    }

    InnerUnknown m_inner{*this};
};

// Owns a new object and gives access to its C++ members too.
template <class Class>
using Object = ComPtr<ComInstance<Class>>;

template <class Class, class... Arguments>
Object<Class> Create(Arguments&&... arguments) {
    return ComInstance<Class>::Make(nullptr, std::forward<Arguments>(arguments)...).first;
}
