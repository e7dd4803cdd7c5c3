#include "dtm/lifecycle/WorkingCopies.h"

#include "support/VariantConversion.h"

namespace {

constexpr wchar_t kWorkingCopy[] = L"WORKING_COPY";

bool BelongsTo(const ListStore& lists, const CFdtVariant& list, const std::wstring& deviceTypeName) {
    return VariantToBSTR(lists.Attribute(list, L"type")) == L"base" ||
           VariantToBSTR(lists.Attribute(list, L"devicetype")) == deviceTypeName;
}

void CreateParameterListCopies(const ListStore& lists, const CFdtVariant& list, const CFdtVariant& parent,
                               const std::wstring& deviceTypeName) {
    std::vector<ListStore::NamedValue> attributes;
    for (const wchar_t* name : {L"name", L"path", L"treegroup_id"})
        attributes.push_back({name, lists.Attribute(list, name)});

    const CFdtVariant copy = VariantToBSTR(list) + L"_COPY";
    lists.Create(copy, parent, attributes);
    lists.Add(copy, lists.Members(list));
    for (const CFdtVariant& child : lists.Children(list))
        if (BelongsTo(lists, child, deviceTypeName)) CreateParameterListCopies(lists, child, copy, deviceTypeName);
}

}  // namespace

void CreateWorkingCopies(const ListStore& lists, const std::wstring& deviceTypeName) {
    if (lists.Exists(kWorkingCopy)) lists.Delete(kWorkingCopy);
    const auto originals = lists.Children({});
    if (originals.empty()) return;

    lists.Create(kWorkingCopy);
    for (const CFdtVariant& list : originals)
        Attempt([&] { CreateParameterListCopies(lists, list, kWorkingCopy, deviceTypeName); });
}
