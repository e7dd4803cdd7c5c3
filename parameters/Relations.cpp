#include "parameters/Relations.h"

#include <cwchar>

#include "platform/Text.h"
#include "support/Tokens.h"

namespace {

constexpr std::wstring_view kRelationOpening = L"relation(";
constexpr std::wstring_view kUpdateOpening = L"update(";

std::vector<LONG> NumbersAfter(std::wstring_view opening, std::wstring_view expression) {
    const size_t start = expression.find(opening);
    if (start == expression.npos) return {};
    expression.remove_prefix(start + opening.size());

    std::vector<LONG> numbers;
    for (std::wstring rest(expression.substr(0, expression.find(L')'))); !rest.empty();) {
        numbers.push_back(std::wcstol(SplitFirstToken(rest, L",").c_str(), nullptr, 10));
    }
    return numbers;
}

}  // namespace

std::wstring BuildRelationText(std::span<const RelationPair> pairs) {
    std::wstring list;
    for (const auto& [kind, target] : pairs) list += FormatBSTR(list.empty() ? L"%u,%u" : L",%u,%u", kind, target);
    return std::wstring(kRelationOpening) + list + L')';
}

std::vector<RelationPair> ParseRelations(std::wstring_view expression) {
    const std::vector<LONG> numbers = NumbersAfter(kRelationOpening, expression);
    std::vector<RelationPair> pairs;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        if (numbers[i] < RELATION_READ_DEVICE || numbers[i] > RELATION_OFFSET) continue;
        pairs.push_back({static_cast<RelationKind>(numbers[i]), static_cast<ParameterId>(numbers[i + 1])});
    }
    return pairs;
}

std::vector<ParameterId> ParseUpdates(std::wstring_view expression) {
    const std::vector<LONG> numbers = NumbersAfter(kUpdateOpening, expression);
    return {numbers.begin(), numbers.end()};
}
