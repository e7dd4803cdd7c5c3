#include "ui/binding/ParameterRow.h"

#include "platform/Com.h"
#include "support/ValueText.h"
#include "support/VariantConversion.h"

namespace {

int TextHeight(HWND window) noexcept {
    TEXTMETRICW metrics{};
    const HDC device = GetDC(window);
    GetTextMetricsW(device, &metrics);
    ReleaseDC(window, device);
    return metrics.tmHeight;
}

// An enumeration's items are 32 bits, signed or not; true is item 1.
LONG ItemNumber(const CFdtVariant& value) {
    if (value.vt == VT_BOOL) return value.boolVal != VARIANT_FALSE;
    return value.vt == VT_UI4 ? static_cast<LONG>(value.ulVal) : Converted(value, VT_I4).lVal;
}

std::optional<CFdtVariant> ItemValue(LONG number, VARTYPE type) {
    CFdtVariant value = type == VT_UI4 ? CFdtVariant(static_cast<ULONG>(number)) : CFdtVariant(number);
    if (FAILED(value.ChangeType(type))) return std::nullopt;
    return value;
}

}  // namespace

std::wstring ParameterRow::Label() const {
    const HWND label = labelControlId ? m_dialog.Item(labelControlId) : GetWindow(Control(), GW_HWNDPREV);
    const std::wstring text = GetControlClass(label) == ControlClass::Static ? WindowText(label) : L"";
    return text.empty() ? name : RemoveChars(text, L"&");
}

void ParameterRow::CreateMarker() {
    const HWND control = Control(), dialog = m_dialog.Hwnd();
    if (!hasMarker || !control || IsChild(dialog, m_marker)) return;

    const RECT place = PlaceOf(control);
    const int height = TextHeight(control);
    m_marker = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, place.right + height / 4,
                               place.top + (Height(place) - height) / 2, height / 2, height, dialog, nullptr,
                               Module::Handle(), nullptr);
    SendMessageW(m_marker, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
}

void ParameterRow::SetState(ULONG requested) {
    const ULONG previous = std::exchange(state, (requested & stateMask) | (state & ~stateMask));
    if (const auto display = Display())
        display->SetState(parameterId, state);
    else if (Control())
        ShowStateInWindows();

    // The colours are chosen when a window is painted. Cyclic values mostly leave the state as it is.
    if (state == previous) return;
    for (const HWND window : {Control(), m_marker})
        if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void ParameterRow::ShowStateInWindows() const {
    const HWND control = Control();
    for (const HWND window : {control, ItemOrNull(unitControlId), ItemOrNull(labelControlId), m_marker})
        if (window) ShowWindow(window, Is(PARSTATE_HIDDEN) ? SW_HIDE : SW_SHOW);

    // A field stays enabled, so that its text remains legible and can be copied.
    const bool editable = Is(PARSTATE_EDITABLE);
    const ControlClass controlClass = GetControlClass(control);
    const bool isField = controlClass == ControlClass::Edit || controlClass == ControlClass::RichEdit;
    EnableWindow(control, editable || isField);

    const HWND field = isField                                  ? control
                       : controlClass == ControlClass::ComboBox ? GetWindow(control, GW_CHILD)
                                                                : nullptr;
    if (!field) return;
    EnableWindow(field, TRUE);
    SendMessageW(field, EM_SETREADONLY, !editable, 0);
}

void ParameterRow::ReadParameterType(const DtmAccess& dtm) {
    m_valueKind = dtm.GetValueKind(parameterId);
    if (!IsEnumeration()) return;
    m_enumeration = dtm.GetEnumeration(parameterId);
    if (m_enumeration.vt == kTextArray) Items().Fill();
}

void ParameterRow::Show(const CFdtVariant& value) const {
    const HWND control = Control();
    if (!control) return;

    if (const auto display = Display()) {
        ThrowIfFailed(display->ShowValue(parameterId, value));
    } else if (IsEnumeration() && !*format) {
        if (value.IsEmpty())
            Items().Clear();
        else
            Items().Show(ItemNumber(value));
    } else if (IsCheckBox(control)) {
        SendMessageW(control, BM_SETCHECK, TryConvert<bool>(value).value_or(false) ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (const auto text = FormatValue(value, format)) {
        SetControlText(control, *text);
    }
}

void ParameterRow::ShowUnit(const std::wstring& unit) const {
    SetControlText(ItemOrNull(unitControlId), unit);
}

std::optional<CFdtVariant> ParameterRow::Read(VARTYPE type) const {
    if (const auto display = Display()) {
        CFdtVariant value;
        if (display->ReadValue(parameterId, value.Receive()) != S_OK) return std::nullopt;
        return value;
    }

    const HWND control = Control();
    if (IsEnumeration()) {
        const auto number = *format ? ScanInteger(WindowText(control), format) : Items().Read();
        return number ? ItemValue(*number, type) : std::nullopt;
    }
    if (IsCheckBox(control)) return Converted(CFdtVariant(SendMessageW(control, BM_GETCHECK, 0, 0) != 0), type);
    return ParseValue(WindowText(control), type, format);
}
