#include "support/ListStore.h"

#include "support/VariantArrays.h"

namespace {

template <class Operation, class... Arguments>
void Call(const ComPtr<IqvFDTParamList>& store, Operation operation, const Arguments&... arguments) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed((store.Get()->*operation)(arguments..., &ok));
    if (!ok) Throw(E_FAIL);
}

// The store answers VT_EMPTY for an array without elements.
std::vector<CFdtVariant> ElementsOrNone(const CFdtVariant& array) {
    if (array.IsEmpty()) return {};
    const auto elements = VariantsOf(array);
    return {elements.begin(), elements.end()};
}

}  // namespace

bool ListStore::Exists(const CFdtVariant& list) const {
    VARIANT_BOOL exists = VARIANT_FALSE;
    Call(m_store, &IqvFDTParamList::ListExists, list, &exists);
    return exists != VARIANT_FALSE;
}

std::vector<CFdtVariant> ListStore::Children(const CFdtVariant& parent) const {
    CFdtVariant keys;
    Call(m_store, &IqvFDTParamList::GetChildLists, parent, keys.Receive());
    return ElementsOrNone(keys);
}

std::vector<CFdtVariant> ListStore::Members(const CFdtVariant& list) const {
    CFdtVariant members;
    Call(m_store, &IqvFDTParamList::GetMembers, list, members.Receive());
    return ElementsOrNone(members);
}

CFdtVariant ListStore::Attribute(const CFdtVariant& list, const CFdtVariant& name) const {
    CFdtVariant values;
    Call(m_store, &IqvFDTParamList::GetAttributes, list, CreateVariantArray(name), values.Receive());
    return GetVariantArrayElement(values, 0);
}

void ListStore::Create(const CFdtVariant& list, const CFdtVariant& parent,
                       const std::vector<NamedValue>& attributes) const {
    CFdtVariant names;
    CFdtVariant values;
    for (const auto& [name, value] : attributes) {
        AppendToVariantArray(name, names);
        AppendToVariantArray(value, values);
    }
    Call(m_store, &IqvFDTParamList::CreateList, list, parent, names, values);
}

void ListStore::Delete(const CFdtVariant& list) const {
    Call(m_store, &IqvFDTParamList::DeleteList, list);
}

void ListStore::Add(const CFdtVariant& list, const std::vector<CFdtVariant>& members) const {
    if (!members.empty()) Call(m_store, &IqvFDTParamList::AddMembers, list, MakeVariantArray(members));
}

bool ListStore::Remove(const CFdtVariant& list, const CFdtVariant& member) const {
    VARIANT_BOOL removed = VARIANT_FALSE;
    ThrowIfFailed(m_store->RemoveMembers(list, CreateVariantArray(member), &removed));
    return removed != VARIANT_FALSE;
}
