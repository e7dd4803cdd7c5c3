#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "interfaces/Parameters.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"
#include "support/FdtVariant.h"

// One named list of parameter ids.
struct CParamListEntry {
    CFdtVariant key;
    CFdtVariant parentKey;  // empty for a root list
    std::vector<CFdtVariant> members;
    std::vector<std::pair<CFdtVariant, CFdtVariant>> attributes;
};

// The DTM's named groups of parameters, which are transferred or watched together. They are never stored.
class CqvFDT_ParameterListImpl : public virtual ComObject, public Dual<IqvFDTParamList> {
public:
    using Interfaces = InterfaceTable<IqvFDTParamList>;

    STDMETHODIMP CreateList(VARIANT key, VARIANT parentKey, VARIANT attributeNames, VARIANT attributeValues,
                            VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP DeleteList(VARIANT key, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ListExists(VARIANT key, VARIANT_BOOL* exists, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GetChildLists(VARIANT parentKey, VARIANT* keys, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP AddMembers(VARIANT key, VARIANT members, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP RemoveMembers(VARIANT key, VARIANT members, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GetMembers(VARIANT key, VARIANT* members, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP SetAttributes(VARIANT key, VARIANT names, VARIANT values, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GetAttributes(VARIANT key, VARIANT names, VARIANT* values, VARIANT_BOOL* ok) noexcept override;

    // For the DTM's own lists. These throw, E_FAIL for a refusal.
    void AddList(const CFdtVariant& key, const CFdtVariant& parentKey = {});
    void AddListMember(const CFdtVariant& key, ULONG id);
    void SetListAttributeText(const CFdtVariant& key, std::wstring_view name, std::wstring_view value);

private:
    CParamListEntry* FindList(const VARIANT& key);
    std::vector<CFdtVariant> ChildrenOf(const VARIANT& parentKey) const;
    void DeleteWithChildren(const VARIANT& key);

    // The frame of an operation on one existing list: S_FALSE when there is none, else ok is the operation's answer.
    template <class Operation>
    HRESULT WithList(const VARIANT& key, VARIANT_BOOL* ok, Operation operation) noexcept;

    std::vector<CParamListEntry> m_lists;  // in creation order
};
