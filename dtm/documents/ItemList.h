#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dtm/DtmContext.h"
#include "parameters/ParInfo.h"
#include "support/xml/XmlDocument.h"

// Requests for items and their answers, as access to the data set and access to the device have them in common.

inline constexpr wchar_t kItemsToRead[] = L"//DtmItemSelection";
inline constexpr wchar_t kItemsToWrite[] = L"//DtmItem";

inline bool AdmitsItemAccess(const DtmContext& dtm) noexcept {
    return dtm.IsAboveObserver() && dtm.InState(dsCONFIGURED, dsONLINE) && dtm.State() != dsGOINGOFFLINE;
}

// One element of a request.
class RequestedItem {
public:
    // Those that have an id; none of a null document.
    static std::vector<RequestedItem> AllIn(const XmlDocument& request, const wchar_t* query);

    const std::wstring& IdText() const noexcept { return m_id; }
    std::wstring TimeText() const;
    bool HasValue() const;

    // As it is now; nothing when the id names none.
    std::optional<ParInfo> Parameter(const CqvFDT_ParameterHandlerImpl& parameters) const;
    // In the parameter's type; nothing for a value that is unreadable, does not convert or is out of range.
    std::optional<CFdtVariant> ValueFor(const ParInfo& parameter, const CqvFDT_ParameterHandlerImpl& parameters) const;

private:
    RequestedItem(XmlNode element, std::wstring id) : m_element(std::move(element)), m_id(std::move(id)) {}

    XmlNode m_element;
    std::wstring m_id;
};

// Whether the parameter has the access flag and applies at present.
inline bool Allows(const std::optional<ParInfo>& parameter, ParameterFlag access) noexcept {
    return parameter && parameter->Has(access) && !parameter->Has(PARAM_INVALID);
}

// The quality is that of a value, so a plain refusal can be "good".
enum class Quality { Good, Bad };
enum class ItemError { InvalidValue, NoLock, NoConnection };

inline Quality QualityOf(const ParInfo& parameter) noexcept {
    return parameter.Has(PARAM_RANGE_ERROR) ? Quality::Bad : Quality::Good;
}

// The DtmItem elements of an answer. They carry the present time unless another is given.
std::wstring ValueEntry(const RequestedItem& item, Quality quality, const CFdtVariant& value);
std::wstring ErrorEntry(const RequestedItem& item, Quality quality, ItemError error,
                        const std::optional<std::wstring>& time = std::nullopt);

std::wstring ItemDocument(const wchar_t* listElement, const std::wstring& content);

// The DtmItemList with the entry that the function makes for each item.
template <class Answer>
std::wstring AnswerItems(const XmlDocument& request, const wchar_t* query, Answer answer) {
    std::wstring entries;
    for (const RequestedItem& item : RequestedItem::AllIn(request, query)) entries += answer(item);
    return ItemDocument(L"DtmItemList", entries);
}
