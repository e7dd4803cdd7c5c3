#include "platform/window/Dialog.h"

#include "platform/Module.h"
#include "platform/window/ControlSite.h"

namespace {

// For these a dialog procedure returns the result itself, and not whether it handled the message.
bool AnswersDirectly(UINT id) noexcept {
    return (id >= WM_CTLCOLORMSGBOX && id <= WM_CTLCOLORSTATIC) || id == WM_COMPAREITEM || id == WM_VKEYTOITEM ||
           id == WM_CHARTOITEM || id == WM_QUERYDRAGICON;
}

}  // namespace

struct Dialog::Creation {
    Dialog& dialog;
    HRESULT result = E_FAIL;
};

HWND Dialog::Item(int id) const noexcept {
    return Hwnd() ? GetDlgItem(Hwnd(), id) : nullptr;
}

ComPtr<IUnknown> Dialog::HostedIn(HWND item) noexcept {
    return ControlSite::ControlIn(item);
}

bool Dialog::ProcessDialogMessage(MSG& message) const noexcept {
    if (!Hwnd() || !IsKeyboardOrMouseMessage(message.message)) return false;
    return IsTakenByHostedControl(ChildContaining(Hwnd(), GetFocus()), message) || IsDialogMessageW(Hwnd(), &message);
}

void Dialog::CreateFromTemplate(HWND parent, int dialogId) {
    if (Hwnd()) Throw(E_UNEXPECTED);
    PlainClass();  // the template may name it
    Creation creation{*this};
    CreateDialogParamW(Module::Handle(), MAKEINTRESOURCEW(dialogId), parent, Procedure,
                       reinterpret_cast<LPARAM>(&creation));
    if (FAILED(creation.result)) {
        Destroy();
        Throw(creation.result);
    }
}

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) noexcept {
    const Message message{id, wParam, lParam};
    if (id == WM_INITDIALOG) {
        auto& creation = message.Data<Creation>();
        creation.dialog.Adopt(window);
        creation.result = Attempt([&] {
            ControlSite::HostTemplateItems(window);
            creation.dialog.OnMessage({id, wParam, 0});
        });
        return FALSE;  // a child dialog does not take the focus by being created
    }
    const Handled result = Dispatch(window, message);
    if (!result) return FALSE;
    if (AnswersDirectly(id)) return *result;
    SetWindowLongPtrW(window, DWLP_MSGRESULT, *result);
    return TRUE;
}
