// Questions to the user: a MessageBox style becomes an FDT user message, and the frame's answer a MessageBox code.

#include "dtm/functions/qvFDT_FunctionContainerImpl.h"
#include "platform/Com.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"

namespace {

constexpr wchar_t kUserMessage[] =
    L"<?xml version=\"1.0\"?> <FDT \txmlns=\"x-schema:FDTUserMessageSchema.xml\" "
    L"\txmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"> "
    L"\t<FDTUserMessage \t\tmessageType=\"%s\" \t\tmessageButtons=\"%s\" \t\tmessageDefault=\"%s\" \t\ttitle=\"%s\"> "
    L"\t\t\t<TextLine fdt:string=\"%s\"/> \t</FDTUserMessage> </FDT>";

struct Button {
    long answer;
    const wchar_t* name;
};

constexpr Button kOk{IDOK, L"buttonOk"};
constexpr Button kCancel{IDCANCEL, L"buttonCancel"};
constexpr Button kAbort{IDABORT, L"buttonAbort"};
constexpr Button kRetry{IDRETRY, L"buttonRetry"};
constexpr Button kIgnore{IDIGNORE, L"buttonIgnore"};
constexpr Button kYes{IDYES, L"buttonYes"};
constexpr Button kNo{IDNO, L"buttonNo"};

struct ButtonSet {
    const wchar_t* name;
    Button first, second, third;  // the first stands in for one that the set lacks
};

ButtonSet ButtonsOf(ULONG style) noexcept {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL: return {L"buttonsOkCancel", kOk, kCancel, kOk};
        case MB_ABORTRETRYIGNORE: return {L"buttonsAbortRetryIgnore", kAbort, kRetry, kIgnore};
        case MB_YESNOCANCEL: return {L"buttonsYesNoCancel", kYes, kNo, kCancel};
        case MB_YESNO: return {L"buttonsYesNo", kYes, kNo, kYes};
        case MB_RETRYCANCEL: return {L"buttonsRetryCancel", kRetry, kCancel, kRetry};
        default: return {L"buttonsOk", kOk, kOk, kOk};
    }
}

Button DefaultButtonOf(ULONG style) noexcept {
    switch (style & MB_DEFMASK) {
        case MB_DEFBUTTON2: return ButtonsOf(style).second;
        case MB_DEFBUTTON3: return ButtonsOf(style).third;
        default: return ButtonsOf(style).first;
    }
}

const wchar_t* MessageTypeOf(ULONG style) noexcept {
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP: return L"messageStop";
        case MB_ICONQUESTION: return L"messageQuestion";
        case MB_ICONEXCLAMATION: return L"messageExclamation";
        default: return L"messageInformation";
    }
}

// 0 for a button that MessageBox does not have.
long MapMessageAnswer(std::wstring_view name) noexcept {
    for (const Button& button : {kOk, kCancel, kAbort, kRetry, kIgnore, kYes, kNo}) {
        if (name == button.name) return button.answer;
    }
    return 0;
}

}  // namespace

STDMETHODIMP CqvFDT_FunctionContainerImpl::ShowUserMessage(BSTR text, BSTR title, VARIANT messageBoxStyle,
                                                           long* answer) noexcept try {
    RETURN_IF_NULL(answer, E_POINTER);
    const ULONG style = VariantToULong(messageBoxStyle);
    const Button preset = DefaultButtonOf(style);
    *answer = preset.answer;
    const auto frame = Frame<IFdtDialog>();
    RETURN_IF_NULL(frame, S_FALSE);

    const auto alive = KeepAlive();
    const HRESULT asked = Attempt([&] {
        const Bstr message(FormatBSTR(kUserMessage, MessageTypeOf(style), ButtonsOf(style).name, preset.name,
                                      EscapeXmlAttributeText(TextOf(title)), EscapeXmlAttributeText(TextOf(text))));
        Bstr reply;
        ThrowIfFailed(frame->UserDialog(Bstr(Setup().systemTag), message, reply.Receive()));
        *answer = MapMessageAnswer(GetXmlNodeText(XmlHandler().LoadXMLDocument(reply.Text()), L".//@resultMessage"));
    });
    return SUCCEEDED(asked) ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT
