#include "components/functions/AboutDialog.h"

#include <algorithm>

#include "components/functions/FunctionDialogIds.h"
#include "components/functions/PlainText.h"
#include "interfaces/DtmServices.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/Com.h"
#include "support/Files.h"
#include "support/xml/XmlQuery.h"

namespace {

// Below DtmInfo in the DTM's information.
constexpr std::pair<int, const wchar_t*> kFacts[] = {
    {IDC_DTM_NAME, L"fdt:VersionInformation/@name"},
    {IDC_DTM_VENDOR, L"fdt:VersionInformation/@vendor"},
    {IDC_DTM_VERSION, L"fdt:VersionInformation/@version"},
    {IDC_DTM_DATE, L"fdt:VersionInformation/@date"},
    {IDC_DEVICE_NAME, L"DtmDeviceTypes/fdt:DtmDeviceType/fdt:VersionInformation/@name"},
    {IDC_DEVICE_VENDOR, L"DtmDeviceTypes/fdt:DtmDeviceType/fdt:VersionInformation/@vendor"},
};

std::wstring FdtVersionText(const XmlNode& information) {
    std::wstring version;
    for (const wchar_t* part : {L"FDTVersion/@major", L"FDTVersion/@minor", L"FDTVersion/@release"})
        if (const auto number = GetXmlValueBSTROpt(information, part))
            version += (version.empty() ? L"" : L".") + *number;
    return version;
}

}  // namespace

AboutDialog::AboutDialog() : FunctionDialog(CLSID_AboutView, IDD_ABOUT) {}

void AboutDialog::Refresh() {
    ShowInformation();
    if (const std::wstring text = AboutText(); text != WindowText(Item(IDC_ABOUT_TEXT)))
        SetItemText(IDC_ABOUT_TEXT, text);
}

void AboutDialog::ShowInformation() const {
    Bstr document;
    ThrowIfFailed(Require<IDtmInformation>(Dtm())->GetInformation(document.Receive()));
    const XmlNode information = SelectNode(LoadXmlString(document.Text()), L"FDT/DtmInfo");
    if (!information) return;
    for (const auto& [item, query] : kFacts) SetItemText(item, GetXmlValueBSTROpt(information, query).value_or(L""));
    SetItemText(IDC_FDT_VERSION, FdtVersionText(information));
}

std::wstring AboutDialog::AboutText() const {
    Bstr path;
    ThrowIfFailed(Require<IqvFDT_AboutInformations>(Dtm())->GetAboutFile(path.Receive()));
    const std::string file = ReadFileBytes(path.Text());
    return file.empty() ? L"The file " + path.Text() + L" could not be read." : PlainTextOfHtml(file);
}

Handled AboutDialog::OnMessage(const Message& message) {
    if (message.id == WM_SIZE) Layout();
    // The text is a page to read, not a field that is locked.
    if (message.id == WM_CTLCOLORSTATIC && message.Sender() == Item(IDC_ABOUT_TEXT))
        return DefWindowProcW(Hwnd(), WM_CTLCOLOREDIT, message.wParam, message.lParam);
    return FunctionDialog::OnMessage(message);
}

// The text takes the room that the frame gives, and the button stays in the corner below it.
void AboutDialog::Layout() const noexcept {
    const RECT area = ClientRect(Hwnd()), text = PlaceOf(Item(IDC_ABOUT_TEXT)), button = PlaceOf(Item(IDCANCEL));
    const LONG margin = text.left;
    const LONG right = std::max(area.right - margin, margin + Width(button));
    const LONG bottom = std::max(area.bottom - 2 * margin - Height(button), text.top + Height(button));
    Place(Item(IDC_ABOUT_TEXT), {text.left, text.top, right, bottom});
    Place(Item(IDCANCEL), RectAt(right - Width(button), bottom + margin, Width(button), Height(button)));
}
