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

    std::optional<bool> IsParameterValid(ParameterId target) const override;
    std::optional<Access> GetParameterEditable(ParameterId target) const override;
    CFdtVariant GetRelatedValue(const Relation& relation) override;
    void KnownValueChanged(ParameterId id, ValueSource source, const CFdtVariant& before) override;
    void OnDeviceValuesForgotten() override;

private:
    // One of the two output blocks whose values the technician may set by hand, behind a gate.
    enum OutputBlock { kAnalog, kDiscrete, kOutputBlocks };

    // What is known of a byte of the device: nothing, or its value. Offline the data set stands in for the device.
    std::optional<BYTE> Known(ParameterId online, ParameterId offline) const;
    std::optional<bool> OutOfService() const;
    std::optional<bool> Unlocked() const;
    std::optional<ControlMode> KnownControlMode() const;
    Access MayConfigure() const;
    Access TargetModeAccess(ParameterId target) const;
    Access OutputAccess(OutputBlock block) const;
    // The device's value while online, else the data set's.
    CFdtVariant PresentValue(ParameterId id) const;

    // The gate's opening ends at a new block mode: one that the device tells and that differs from the last it told.
    // A mode only not known for a moment ends nothing.
    void NoteBlockMode(OutputBlock block);

    // Whether the block's gate opened its values since the device last told a new mode of the block. This is the one
    // fact of the rules that only an event can teach; with the last mode told, kept while the mode is not known for a
    // moment, it ends when every device value is forgotten at once: at a new link, and after a reset. Offline it
    // decides nothing, since no output opens without its block's mode.
    bool m_outputsOpened[kOutputBlocks] = {};
    std::optional<BYTE> m_modesTold[kOutputBlocks];
};
