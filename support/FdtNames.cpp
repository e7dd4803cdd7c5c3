#include "support/FdtNames.h"

#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/Variant.h"
#include "support/VarTypes.h"

namespace {

constexpr const wchar_t* kStatusNames[] = {L"ok", L"warning", L"error", L"invalid"};

constexpr VarTypeName kTypeOfName[] = {
    {L"byte", VT_UI1},     {L"float", VT_R4},   {L"double", VT_R8},         {L"int", VT_I4},
    {L"unsigned", VT_UI4}, {L"ascii", VT_BSTR}, {L"hexString", kByteArray}, {L"dateAndTime", VT_DATE}};

constexpr VarTypeName kNameOfType[] = {{L"byte", VT_UI1},     {L"float", VT_R4},    {L"double", VT_R8},
                                       {L"int", VT_I1},       {L"int", VT_I2},      {L"int", VT_I4},
                                       {L"unsigned", VT_UI2}, {L"unsigned", VT_UI4}};

// By bit number.
constexpr const wchar_t* kItemKinds[] = {
    L"alarm",          L"analogInput", L"analogOutput", L"computation",    L"contained",       L"correction",
    L"device",         L"diagnostic",  L"digitalInput", L"digitalOutput",  L"discrete",        L"discreteInput",
    L"discreteOutput", L"dynamic",     L"frequency",    L"frequencyInput", L"frequencyOutput", L"hart",
    L"input",          L"local",       L"localDisplay", L"operate",        L"output",          L"sensorCorrection",
    L"service",        L"tune"};

std::wstring ItemKindElement(const wchar_t* kind) {
    return FormatBSTR(L"<ItemKind itemKind=\"%s\" />\n", kind);
}

}  // namespace

const wchar_t* GetStatusName(DeviceStatus status) {
    const auto index = static_cast<size_t>(status);
    if (index >= std::size(kStatusNames)) Throw(E_FAIL);
    return kStatusNames[index];
}

std::optional<OperationPhase> OperationPhaseFromName(std::wstring_view name) noexcept {
    constexpr std::pair<std::wstring_view, OperationPhase> kPhases[] = {
        {L"notSupported", opNOT_SUPPORTED},
        {L"engineering", opENGINEERING},
        {L"commissioning", opCOMMISSIONING},
        {L"runtime", opRUNTIME},
        {L"service", opSERVICE},
    };
    for (const auto& [phaseName, phase] : kPhases)
        if (name == phaseName) return phase;
    return std::nullopt;
}

std::optional<VARTYPE> DataTypeNameToVarType(std::wstring_view name) noexcept {
    for (const VarTypeName& entry : kTypeOfName)
        if (name == entry.name) return entry.type;
    return std::nullopt;
}

DataTypeName VarTypeToDataTypeName(VARTYPE type) {
    if (type == VT_EMPTY) Throw(E_FAIL);
    for (const VarTypeName& entry : kNameOfType)
        if (type == entry.type) return {entry.name, true};
    return {L"hexString", false};
}

std::wstring ItemKindElements(ULONG mask) {
    std::wstring elements;
    for (size_t bit = 0; bit < std::size(kItemKinds); ++bit)
        if (mask >> bit & 1) elements += ItemKindElement(kItemKinds[bit]);
    return elements.empty() ? ItemKindElement(L"others") : elements;
}

std::wstring CurrentUtcTimeText() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return FormatBSTR(L"%04u-%02u-%02uT%02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                      now.wSecond);
}
