#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interfaces/ApplicationId.h"
#include "interfaces/DtmState.h"
#include "support/xml/XmlDocument.h"
#include "ui/binding/DialogMode.h"

std::optional<ApplicationId> ApplicationIdFromName(std::wstring_view name) noexcept;

// The function for which a frame application has opened a control.
struct InvokedFunction {
    long id = 0;
    std::wstring name;
    ApplicationId application = ApplicationId::None;
    OperationPhase phase = opNOT_SUPPORTED;

    // Throws for a document that is no function call.
    static InvokedFunction FromCall(const XmlDocument& functionCall);
    // Takes the name and the application id from the DTM's functions document, if it lists the function.
    void LookUp(const XmlDocument& functions);

    // Nothing where the function leaves the choice to the control.
    std::optional<DialogType> WantedDialogType() const noexcept;
};
