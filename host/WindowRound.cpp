#include "host/WindowRound.h"

#include <map>

#include "host/DeviceWindow.h"

namespace {

// Enough for the plots without scrolling, as far as the screen allows it.
SIZE RoomySize() noexcept {
    constexpr SIZE kWanted{1060, 760};
    constexpr int kScreenMargin = 100;
    return {std::min<LONG>(kWanted.cx, GetSystemMetrics(SM_CXSCREEN) - kScreenMargin),
            std::min<LONG>(kWanted.cy, GetSystemMetrics(SM_CYSCREEN) - kScreenMargin)};
}

struct ButtonSet {
    UINT style;
    std::vector<std::wstring> buttons;
};

std::wstring AskUser(HWND owner, const UserMessage& message) {
    static const std::map<std::wstring, UINT> icons = {{L"messageStop", MB_ICONSTOP},
                                                       {L"messageQuestion", MB_ICONQUESTION},
                                                       {L"messageExclamation", MB_ICONEXCLAMATION},
                                                       {L"messageInformation", MB_ICONINFORMATION}};
    static const std::map<std::wstring, ButtonSet> buttonSets = {
        {L"buttonsOk", {MB_OK, {L"buttonOk"}}},
        {L"buttonsOkCancel", {MB_OKCANCEL, {L"buttonOk", L"buttonCancel"}}},
        {L"buttonsAbortRetryIgnore", {MB_ABORTRETRYIGNORE, {L"buttonAbort", L"buttonRetry", L"buttonIgnore"}}},
        {L"buttonsYesNoCancel", {MB_YESNOCANCEL, {L"buttonYes", L"buttonNo", L"buttonCancel"}}},
        {L"buttonsYesNo", {MB_YESNO, {L"buttonYes", L"buttonNo"}}},
        {L"buttonsRetryCancel", {MB_RETRYCANCEL, {L"buttonRetry", L"buttonCancel"}}}};
    static const std::map<int, std::wstring> answers = {
        {IDOK, L"buttonOk"},         {IDCANCEL, L"buttonCancel"}, {IDABORT, L"buttonAbort"}, {IDRETRY, L"buttonRetry"},
        {IDIGNORE, L"buttonIgnore"}, {IDYES, L"buttonYes"},       {IDNO, L"buttonNo"}};

    const auto& [style, buttons] = buttonSets.at(message.buttons);
    const UINT preset = MB_DEFBUTTON2 * (std::ranges::find(buttons, message.defaultButton) - buttons.begin());
    return answers.at(
        MessageBoxW(owner, message.text.c_str(), message.title.c_str(), style | preset | icons.at(message.type)));
}

void ShowDeviceWindow(HostedDtm& dtm) {
    FrameContainer& frame = *dtm.frame.Get();
    DeviceWindow window(dtm);
    window.Resize(RoomySize());
    const ScopedValue questions(frame.answerUser,
                                [&](const UserMessage& message) { return AskUser(window.Hwnd(), message); });
    const ScopedValue errors(frame.onCall, [&](const FrameCall& call) {
        if (call.method == "OnErrorMessage") window.ShowErrorMessages(frame.ErrorMessages());
    });
    window.ShowErrorMessages(frame.ErrorMessages());
    window.RunUntilClosed();
}

}  // namespace

void RunWindowRound() {
    HostedDtm dtm;
    dtm.SetUpNew();
    dtm.Connect();
    ShowDeviceWindow(dtm);
}
