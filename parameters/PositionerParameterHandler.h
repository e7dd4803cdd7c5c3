#pragma once

#include "parameters/PositionerValues.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"

// The parameter handler with the positioner's table, and its rules for what may be edited when.
class PositionerParameterHandler : public CqvFDT_ParameterHandlerImpl {
public:
    // Registers the table. A parameter that is there already stays as it is.
    void InitParameters();

protected:
    ~PositionerParameterHandler() = default;

    std::optional<bool> IsParameterValid(const Relation& relation) override;
    std::optional<bool> GetParameterEditable(const Relation& relation) override;
    CFdtVariant GetRelatedValue(const Relation& relation) override;

private:
    std::optional<bool> IsTargetModeEditable(ParameterId target) const;
    // Whether the valve outputs lock for the block mode that the device value of this id holds.
    bool HasNewMode(ParameterId mode) const;
    // Whether the transducer block is out of service and the device unlocked.
    bool MayConfigure() const;
    WriteLock Lock() const;
    // The device's value while online, else the data set's.
    CFdtVariant PresentValue(ParameterId id) const;
};
