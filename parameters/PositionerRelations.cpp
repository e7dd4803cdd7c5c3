#include "parameters/PositionerRelations.h"

#include "parameters/Relations.h"

namespace {

// What can be edited only while the transducer block is out of service and the device is unlocked.
constexpr ParameterId kConfiguration[] = {
    par::Deadzone,
    par::KF,
    par::KP,
    par::KI,
    par::KD,
    par::KPFine,
    par::KIFine,
    par::KDFine,
    par::CurveType,
    par::ActuatorDirection,
    par::PVZero,
    par::PVEnd,
    par::TightShutOpen,
    par::TightShutClose,
    par::LoLoAlarm,
    par::HiHiAlarm,
    par::LoAlarm,
    par::HiAlarm,
    par::DeviationDeadband,
    par::DeviationTime,
    par::PstMode,
    par::PstStartPosition,
    par::PstTargetPosition1,
    par::PstTolerance,
    par::PstInterval,
    par::PstLimitTime,
    par::PstLatency,
    par::Reserved1066,
    par::Reserved1067,
    par::PstTargetPosition2,
    par::NominalValveStroke,
    par::WriteLock,
    par::UserSet0,
    par::UserSet10,
    par::UserSet20,
    par::UserSet30,
    par::UserSet40,
    par::UserSet50,
    par::UserSet60,
    par::UserSet70,
    par::UserSet80,
    par::UserSet60,
    par::UserSet90,
    par::UserSet100,
};

constexpr ParameterId kDiscreteOutputs[] = {par::OpenOutValue,    par::OpenOutQuality, par::CloseOutValue,
                                            par::CloseOutQuality, par::StopOutValue,   par::StopOutQuality};

std::vector<RelationPair> Editability(std::span<const ParameterId> targets, ParameterId except = par::None) {
    std::vector<RelationPair> pairs;
    for (const ParameterId target : targets) {
        if (target != except) pairs.push_back({RELATION_EDITABLE, target});
    }
    return pairs;
}

std::vector<RelationPair> RelationsOf(ParameterId source) {
    switch (source) {
        case par::ModeEditTrigger: return Editability(kConfiguration);
        case par::ModeValidityTrigger: return {{RELATION_VALIDITY, par::ControlModeButton}};
        case par::WriteLockTrigger: return {{RELATION_VALUE, par::WriteLockMirror}};
        case par::WriteLockMirror: return Editability(kConfiguration, par::WriteLock);
        case par::ControlModeTrigger:
            return {{RELATION_EDITABLE, par::AOTargetMode},
                    {RELATION_EDITABLE, par::OpenTargetMode},
                    {RELATION_EDITABLE, par::CloseTargetMode},
                    {RELATION_EDITABLE, par::StopTargetMode},
                    {RELATION_VALIDITY, par::DiscreteWriteButton}};
        case par::OpenModeTrigger:
        case par::DOOutputGate: return Editability(kDiscreteOutputs);
        case par::AOModeTrigger: return {{RELATION_VALUE, par::AOModeMirror}};
        case par::AOModeMirror:
            return {{RELATION_EDITABLE, par::AOOutValue},
                    {RELATION_EDITABLE, par::AOOutQuality},
                    {RELATION_READ_DEVICE, par::AOOutValue},
                    {RELATION_READ_DEVICE, par::AOOutQuality}};
        case par::AOOutputGate: return {{RELATION_EDITABLE, par::AOOutValue}, {RELATION_EDITABLE, par::AOOutQuality}};
        default: return {};
    }
}

}  // namespace

std::wstring PositionerExpression(ParameterId source) {
    const std::vector<RelationPair> pairs = RelationsOf(source);
    return pairs.empty() ? std::wstring() : BuildRelationText(pairs);
}
