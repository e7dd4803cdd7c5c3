#include "platform/Handle.h"
#include "platform/Module.h"
#include "platform/window/Canvas.h"
#include "platform/window/Dialog.h"

namespace {

constexpr WORD kOrdinalMark = 0xFFFF;

// What decides the size of a dialog.
struct TemplateHeader {
    SIZE units;
    WORD points = 0;  // none without a font
    WORD weight = FW_NORMAL;
    const wchar_t* face = nullptr;
};

const WORD* SkipName(const WORD* word) noexcept {
    if (*word == kOrdinalMark) return word + 2;
    return word + wcslen(reinterpret_cast<const wchar_t*>(word)) + 1;
}

// Both forms of a template are sequences of 16-bit words, with the same parts at different offsets.
struct TemplateForm {
    size_t lowStyle;
    size_t width;  // the height follows
    size_t face;   // counted from the point size
};
constexpr TemplateForm kPlainForm{.lowStyle = 0, .width = 7, .face = 1};
constexpr TemplateForm kExtendedForm{.lowStyle = 6, .width = 11, .face = 3};  // after weight, italic and charset

TemplateHeader ReadHeader(const WORD* words) noexcept {
    const bool extended = words[1] == kOrdinalMark;
    const TemplateForm& form = extended ? kExtendedForm : kPlainForm;
    const WORD* next = words + form.width;
    TemplateHeader header{.units = {next[0], next[1]}};
    if (!(words[form.lowStyle] & DS_SETFONT)) return header;

    next = SkipName(SkipName(SkipName(next + 2)));  // menu, class and caption
    header.points = next[0];
    if (extended) header.weight = next[1];
    header.face = reinterpret_cast<const wchar_t*>(next + form.face);
    return header;
}

// The pixels of four horizontal and eight vertical dialog units.
SIZE BaseUnits(const TemplateHeader& header) noexcept {
    if (!header.face) return {LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};

    const Owned<HDC, DeleteDC> device(CreateCompatibleDC(nullptr));
    const auto font = CreatePointFont(device.get(), header.points, header.weight, header.face);
    const HGDIOBJ previous = SelectObject(device.get(), font.get());
    constexpr std::wstring_view kLetters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE letters{};
    GetTextExtentPoint32W(device.get(), kLetters.data(), kLetters.size(), &letters);
    SelectObject(device.get(), previous);
    return {MulDiv(letters.cx, 1, kLetters.size()), letters.cy};
}

}  // namespace

std::optional<SIZE> DialogTemplateSize(int dialogId) {
    const HRSRC resource = FindResourceW(Module::Handle(), MAKEINTRESOURCEW(dialogId), RT_DIALOG);
    const void* data = resource ? LockResource(LoadResource(Module::Handle(), resource)) : nullptr;
    if (!data) return {};
    const TemplateHeader header = ReadHeader(static_cast<const WORD*>(data));
    const SIZE base = BaseUnits(header);
    return SIZE{MulDiv(header.units.cx, base.cx, 4), MulDiv(header.units.cy, base.cy, 8)};
}
