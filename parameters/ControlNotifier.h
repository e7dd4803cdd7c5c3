#pragma once

#include <map>
#include <optional>

#include "interfaces/Notifications.h"
#include "parameters/Relations.h"
#include "platform/ComObject.h"
#include "support/FdtVariant.h"

// Tells the DTM's open controls about parameters. It succeeds without effect on a DTM that has no control container.
class ControlNotifier {
public:
    explicit ControlNotifier(const ComObject& dtm) noexcept : m_dtm(dtm) {}

    HRESULT NotifyControls(Notification command, const CFdtVariant& argument) const;
    HRESULT NotifyControlsPair(Notification command, ParameterId id, const CFdtVariant& value = {}) const;
    // A reference and its referent show the same value, so the controls hear of both.
    HRESULT NotifyValueChange(ParameterId id, const CFdtVariant& value, ValueSource changed) const;

    void AddParameterReference(ParameterId id, ParameterId referent);
    void RemoveParameterReference(ParameterId id);
    std::optional<ParameterId> GetParameterReference(ParameterId id) const;

private:
    const ComObject& m_dtm;
    std::map<ParameterId, ParameterId> m_partners;
};
