#include "components/functions/PlainText.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "platform/Text.h"

namespace {

// What stands between two words, in ascending strength; of several in a row the strongest holds.
enum Gap { kNoGap, kBlank, kNewLine, kNewParagraph };
constexpr const wchar_t* kGapTexts[] = {L"", L" ", L"\r\n", L"\r\n\r\n"};

constexpr std::pair<std::wstring_view, Gap> kTagGaps[] = {
    {L"td", kBlank},        {L"th", kBlank},        {L"br", kNewLine},      {L"li", kNewLine},
    {L"tr", kNewLine},      {L"div", kNewLine},     {L"p", kNewParagraph},  {L"hr", kNewParagraph},
    {L"h1", kNewParagraph}, {L"h2", kNewParagraph}, {L"h3", kNewParagraph}, {L"table", kNewParagraph}};
constexpr std::wstring_view kUnseenElements[] = {L"title", L"style", L"script"};
constexpr std::pair<std::wstring_view, wchar_t> kEntities[] = {{L"amp", L'&'},  {L"lt", L'<'},    {L"gt", L'>'},
                                                               {L"quot", L'"'}, {L"apos", L'\''}, {L"nbsp", 0xA0},
                                                               {L"copy", 0xA9}, {L"reg", 0xAE},   {L"trade", 0x2122}};

std::wstring Decoded(std::string_view file) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (file.starts_with(kByteOrderMark)) file.remove_prefix(kByteOrderMark.size());
    const bool utf8 = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, file.data(), file.size(), nullptr, 0);
    return AnsiToBSTR(file, utf8 ? CP_UTF8 : CP_ACP);
}

// Takes everything up to and including the end off the rest, and returns what came before the end.
std::wstring_view TakeThrough(std::wstring_view& rest, std::wstring_view end) {
    const auto found = std::ranges::search(rest, end, {}, towlower);
    const std::wstring_view taken(rest.begin(), found.begin());
    rest = {found.end(), rest.end()};
    return taken;
}

Gap TakeMarkup(std::wstring_view& rest) {
    const std::wstring_view tag = TakeThrough(rest, rest.starts_with(L"<!--") ? L"-->" : L">");
    const bool closing = tag.starts_with(L"</");
    const std::wstring_view inside = tag.substr(closing ? 2 : 1);
    const std::wstring_view name = inside.substr(0, inside.find_first_of(L" \t\r\n/"));

    for (const std::wstring_view unseen : kUnseenElements)
        if (!closing && EqualsIgnoringCase(name, unseen)) TakeThrough(rest, L"</" + std::wstring(unseen) + L">");
    for (const auto& [known, gap] : kTagGaps)
        if (EqualsIgnoringCase(name, known)) return gap;
    return kNoGap;
}

// 0 for a name that is not known.
wchar_t CharacterNamed(const std::wstring& name) {
    if (name.starts_with(L'#')) {
        const bool hexadecimal = towlower(name[1]) == L'x';
        const unsigned long code = std::wcstoul(name.c_str() + (hexadecimal ? 2 : 1), nullptr, hexadecimal ? 16 : 10);
        return code <= WCHAR_MAX ? code : 0;
    }
    for (const auto& [known, character] : kEntities)
        if (name == known) return character;
    return 0;
}

wchar_t TakeCharacter(std::wstring_view& rest) {
    const size_t end = rest.starts_with(L'&') ? rest.find(L';') : rest.npos;
    const wchar_t named = end == rest.npos ? 0 : CharacterNamed(std::wstring(rest.substr(1, end - 1)));
    const wchar_t character = named ? named : rest.front();
    rest.remove_prefix(named ? end + 1 : 1);
    return character;
}

}  // namespace

std::wstring PlainTextOfHtml(std::string_view file) {
    const std::wstring html = Decoded(file);
    std::wstring text;
    Gap gap = kNoGap;
    for (std::wstring_view rest = html; !rest.empty();) {
        if (rest.front() == L'<') {
            gap = std::max(gap, TakeMarkup(rest));
        } else if (const wchar_t character = TakeCharacter(rest); character <= L' ') {
            gap = std::max(gap, kBlank);
        } else {
            if (!text.empty()) text += kGapTexts[gap];
            text += character;
            gap = kNoGap;
        }
    }
    return text;
}
