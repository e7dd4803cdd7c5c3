#include "ui/InvokedFunction.h"

#include "platform/Text.h"
#include "support/FdtNames.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr struct {
    std::wstring_view name;
    ApplicationId id;
    std::optional<DialogType> dialogType = {};
} kApplications[] = {
    {L"fdtAdjustSetValue", ApplicationId::AdjustSetValue},
    {L"fdtAssetManagement", ApplicationId::AssetManagement},
    {L"fdtAuditTrail", ApplicationId::AuditTrail},
    {L"fdtConfiguration", ApplicationId::Configuration, AXDLG_OFFLINE},
    {L"fdtDiagnosis", ApplicationId::Diagnosis, AXDLG_ONLINE},
    {L"fdtForce", ApplicationId::Force},
    {L"fdtManagement", ApplicationId::Management},
    {L"fdtObserve", ApplicationId::Observe, AXDLG_ONLINE},
    {L"fdtOfflineCompare", ApplicationId::OfflineCompare, AXDLG_OFFLINE},
    {L"fdtOfflineParameterize", ApplicationId::OfflineParameterize, AXDLG_OFFLINE},
    {L"fdtOnlineCompare", ApplicationId::OnlineCompare, AXDLG_ONLINE},
    {L"fdtOnlineParameterize", ApplicationId::OnlineParameterize, AXDLG_ONLINE},
    {L"fdtMainOperation", ApplicationId::MainOperation, AXDLG_OFFLINE},
};

// A standard function contains its application id; any other may inherit one from the group around it.
std::optional<std::wstring> ApplicationNameOf(const XmlDocument& functions, long id) {
    constexpr wchar_t kName[] = L"appId:ApplicationId/@applicationId";
    if (const auto standard = SelectNode(functions, FormatBSTR(L"//StandardFunction[@functionId=%d]", id)))
        return FindXmlNodeText(standard, kName, XmlWalk::ToFirstChildren);
    if (const auto other = SelectNode(functions, FormatBSTR(L"//Function[@functionId=%d]", id)))
        return FindXmlNodeText(other, kName, XmlWalk::ToParents);
    return {};
}

}  // namespace

std::optional<ApplicationId> ApplicationIdFromName(std::wstring_view name) noexcept {
    for (const auto& application : kApplications)
        if (application.name == name) return application.id;
    return {};
}

InvokedFunction InvokedFunction::FromCall(const XmlDocument& functionCall) {
    InvokedFunction function{.id = GetXmlValueI4(functionCall, L"FDT/FDTFunctionCall/@func:functionId")};
    if (const auto phase = GetXmlValueBSTROpt(functionCall, L"*/FDTFunctionCall/@ops:operationPhase"))
        function.phase = OperationPhaseFromName(*phase).value_or(opNOT_SUPPORTED);
    return function;
}

void InvokedFunction::LookUp(const XmlDocument& functions) {
    if (const auto text = ApplicationNameOf(functions, id))
        application = ApplicationIdFromName(*text).value_or(ApplicationId::None);
    if (const auto entry = SelectNode(functions, FormatBSTR(L"//*[@functionId=%d]", id)))
        name = GetXmlValueBSTR(entry, L"@fdt:name");
    if (application == ApplicationId::None && name == L"MainOperation") application = ApplicationId::MainOperation;
}

std::optional<DialogType> InvokedFunction::WantedDialogType() const noexcept {
    for (const auto& known : kApplications)
        if (known.id == application) return known.dialogType;
    return {};
}
