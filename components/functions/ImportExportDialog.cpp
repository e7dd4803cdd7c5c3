#include "components/functions/ImportExportDialog.h"

#include <commdlg.h>

#include "components/ParameterInfo.h"
#include "components/functions/FunctionDialogIds.h"
#include "interfaces/DtmServices.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/Com.h"
#include "support/Files.h"
#include "support/StreamRecords.h"
#include "support/Tokens.h"
#include "support/VariantConversion.h"

namespace {

constexpr COLORREF kFailureColor = RGB(0xC0, 0x10, 0x10);

bool Exists(const std::wstring& path) noexcept {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(GetFullPathNameW(path.c_str(), full.size(), full.data(), nullptr));
    return full.empty() ? path : full;
}

std::wstring SystemMessage(HRESULT error) {
    wchar_t text[256];
    const DWORD code = HRESULT_FACILITY(error) == FACILITY_WIN32 ? HRESULT_CODE(error) : error;
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    return FormatMessageW(flags, nullptr, code, 0, text, std::size(text), nullptr)
               ? Trimmed(text)
               : FormatBSTR(L"Error 0x%08X.", error);
}

// A question that nobody was asked is not answered with Yes.
bool MayReplace(IUnknown* dtm, const std::wstring& path) {
    long answer = 0;
    const HRESULT asked = Require<IqvFdtActiveXContainer>(dtm)->ShowUserMessage(
        Bstr(path + L" already exists. Do you want to replace it?"), Bstr(L"Export"),
        Variant(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2), &answer);
    return asked == S_OK && answer == IDYES;
}

}  // namespace

ImportExportDialog::ImportExportDialog() : FunctionDialog(CLSID_ImportExportControl, IDD_IMPORT_EXPORT) {}

auto ImportExportDialog::Export(IUnknown* dtm, const std::wstring& path) -> Outcome {
    if (Exists(path) && !MayReplace(dtm, path)) return {true, L"Nothing was exported: " + path + L" already exists."};

    const auto stream = CreateMemoryStream();
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (Require<IDtmImportExport>(dtm)->Export(stream.Get(), &ok) != S_OK || !ok)
        return {true, L"Export failed: the DTM did not hand out its parameters."};
    if (const HRESULT result = Attempt([&] { WriteFileBytes(path, ContentOf(stream.Get())); }); FAILED(result))
        return {true, L"Export failed: " + path + L" could not be written. " + SystemMessage(result)};
    return {false, L"The parameters were exported to " + path + L"."};
}

auto ImportExportDialog::Import(IUnknown* dtm, const std::wstring& path) -> Outcome {
    const std::string file = ReadFileBytes(path);
    if (file.empty()) return {true, L"Import failed: " + path + L" could not be read, or is empty."};

    const auto stream = CreateMemoryStream({reinterpret_cast<const BYTE*>(file.data()), file.size()});
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (Require<IDtmImportExport>(dtm)->Import(stream.Get(), &ok) != S_OK || !ok)
        return {true, L"Import failed: the DTM did not accept " + path + L"."};
    return {false, L"The parameters were imported from " + path + L"."};
}

void ImportExportDialog::Refresh() {
    const auto& [state, userLevel, editable] = Announced();
    const bool allowed = userLevel > ulOBSERVER, offline = state == dsCONFIGURED;
    EnableWindow(Item(IDC_EXPORT), allowed && offline);
    EnableWindow(Item(IDC_IMPORT), allowed && offline && editable);
    Tell({false, !allowed    ? L"An observer can neither export nor import."
                 : !offline  ? L"Disconnect the device to export or import."
                 : !editable ? L"The data set is read-only at present, so nothing can be imported."
                             : L""});
}

// Those that an export holds.
std::vector<ULONG> ImportExportDialog::DocumentedParameters(IUnknown* dtm) const {
    const auto parameters = Require<IqvFdtParameterInfo>(dtm);
    Variant count, id;
    ThrowIfFailed(parameters->GetParameterCount(count.Receive()));
    std::vector<ULONG> ids;
    for (ULONG position = 0; position < VariantToULong(count); ++position) {
        ThrowIfFailed(parameters->GetParameterId(Variant(position), id.Receive()));
        if (VariantToBool(ParameterInfo(dtm, VariantToULong(id), PARINFO_PERSISTENT)))
            ids.push_back(VariantToULong(id));
    }
    return ids;
}

Handled ImportExportDialog::OnMessage(const Message& message) {
    if (message.id == WM_CTLCOLORSTATIC && message.Sender() == Item(IDC_OUTCOME) && m_failureShown) {
        const LRESULT brush = DefWindowProcW(Hwnd(), message.id, message.wParam, message.lParam);
        SetTextColor(reinterpret_cast<HDC>(message.wParam), kFailureColor);
        return brush;
    }
    switch (message.IsClick() ? message.ControlId() : 0) {
        case IDC_BROWSE: Browse(); return 0;
        case IDC_EXPORT: Run(Export); return 0;
        case IDC_IMPORT: Run(Import); return 0;
        default: return FunctionDialog::OnMessage(message);
    }
}

void ImportExportDialog::Browse() {
    wchar_t path[MAX_PATH] = L"";
    OPENFILENAMEW request{.lStructSize = sizeof request,
                          .hwndOwner = Hwnd(),
                          .lpstrFilter = L"Parameter files (*.par)\0*.par\0All files\0*.*\0",
                          .lpstrFile = path,
                          .nMaxFile = std::size(path),
                          .lpstrTitle = L"Choose an existing or a new parameter file",
                          .Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                          .lpstrDefExt = L"par"};
    if (!GetOpenFileNameW(&request)) return;
    // The system adds the extension only to find a file that exists.
    const bool complete = request.nFileExtension || Exists(path);
    SetItemText(IDC_FILE, complete ? path : path + std::wstring(L".") + request.lpstrDefExt);
}

// The DTM's questions and progress reports pump messages, so another click may arrive meanwhile.
void ImportExportDialog::Run(Transfer transfer) {
    const ComPtr<IUnknown> dtm = Dtm();
    if (!dtm || m_running) return;
    const std::wstring path = Trimmed(RemoveChars(WindowText(Item(IDC_FILE)), L"\""));
    if (path.empty()) return Tell({true, L"Choose a file first."});

    const ScopedValue running(m_running, true);
    const WaitCursor busy;
    const HRESULT result = Attempt([&] { Tell(transfer(dtm.Get(), FullPath(path))); });
    if (FAILED(result)) Tell({true, L"The transfer failed. " + SystemMessage(result)});
}

void ImportExportDialog::Tell(const Outcome& outcome) {
    m_failureShown = outcome.failed;
    SetItemText(IDC_OUTCOME, outcome.text);
}
