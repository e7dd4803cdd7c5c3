#pragma once

#include <vector>

#include "interfaces/Parameters.h"
#include "platform/ComPtr.h"
#include "support/FdtVariant.h"

// IqvFDTParamList as plain C++, from any apartment. An operation throws the store's error, and E_FAIL for its refusal.
class ListStore {
public:
    struct NamedValue {
        CFdtVariant name;
        CFdtVariant value;
    };

    explicit ListStore(ComPtr<IqvFDTParamList> store) noexcept : m_store(std::move(store)) {}

    bool Exists(const CFdtVariant& list) const;
    // An empty parent stands for the top level.
    std::vector<CFdtVariant> Children(const CFdtVariant& parent) const;
    std::vector<CFdtVariant> Members(const CFdtVariant& list) const;
    // Empty when the list has no such attribute.
    CFdtVariant Attribute(const CFdtVariant& list, const CFdtVariant& name) const;

    void Create(const CFdtVariant& list, const CFdtVariant& parent = {},
                const std::vector<NamedValue>& attributes = {}) const;
    void Delete(const CFdtVariant& list) const;
    void Add(const CFdtVariant& list, const std::vector<CFdtVariant>& members) const;
    // Whether it was a member.
    bool Remove(const CFdtVariant& list, const CFdtVariant& member) const;

private:
    ComPtr<IqvFDTParamList> m_store;
};
