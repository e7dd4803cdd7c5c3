#include "pages/common/ValueNames.h"

#include <algorithm>
#include <iterator>

#include "platform/Text.h"
#include "support/translation/TranslatedText.h"

namespace {

// A value whose name in the parameter table is not what it is: a row that reuses another's name, or one that its page
// shows under a label that contradicts the name. Documents and the translation file use those names, so they stay.
struct MessageName {
    enum Kind {
        Label,        // of the value's field, as the page shows it
        Description,  // in English, for a value that no page shows; the translation may have another
    };
    Kind kind;
    ParameterId id;
    const wchar_t* text;
};

constexpr MessageName kNames[] = {
    {MessageName::Description, par::TransducerTargetMode, L"the target mode of the transducer block"},
    {MessageName::Description, par::FirstModeCommand, L"the target mode of the transducer block"},
    {MessageName::Description, par::SecondModeCommand, L"the second target mode of a mode change"},
    {MessageName::Description, par::DeviceCommand, L"the command object of the positioner"},
    {MessageName::Description, par::StatusFunctionByte, L"the function byte of the device status"},

    {MessageName::Label, par::OpenTargetMode, L"Target Mode"},
    // The field shows the same value, beside the button that writes it.
    {MessageName::Label, par::WriteLockCommand, L"Write Locking"},
    // The table names the two pairs of alarm limits the other way round.
    {MessageName::Label, par::LoLoAlarm, L"Lo Alarm"},
    {MessageName::Label, par::HiHiAlarm, L"Hi Alarm"},
    {MessageName::Label, par::LoAlarm, L"Lo Lo Alarm"},
    {MessageName::Label, par::HiAlarm, L"Hi Hi Alarm"},
    {MessageName::Label, par::NominalValveStroke, L"Total Valve Travel Limit"},
};

std::wstring Description(const DtmAccess& dtm, const MessageName& name) {
    std::wstring text = TranslatedParameterText(dtm.Unknown(), name.id, L"MessageName").value_or(name.text);
    // It begins the sentence.
    if (!text.empty()) CharUpperBuffW(text.data(), 1);
    return text;
}

}  // namespace

std::wstring ValueSubject(const DtmAccess& dtm, ParameterId id) {
    const auto* const name = std::ranges::find(kNames, id, &MessageName::id);
    if (name == std::end(kNames)) return FormatBSTR(L"The value \"%s\"", dtm.GetParameterName(id));
    if (name->kind == MessageName::Label) return FormatBSTR(L"The value \"%s\"", name->text);
    return Description(dtm, *name);
}
