#include "communication/records/FFEnumerations.h"

EnumNames NamesOf(ConnectOption) noexcept {
    static constexpr const wchar_t* kNames[] = {L"VCRSelector", L"NMAAccess", L"FBAPConnect"};
    return kNames;
}

EnumNames NamesOf(LogicalStatus) noexcept {
    static constexpr const wchar_t* kNames[] = {L"stateChangesAllowed", L"limitedServicesPermitted",
                                                L"odLoadingNonInteracting", L"odLoadingInteracting"};
    return kNames;
}

EnumNames NamesOf(PhysicalStatus) noexcept {
    static constexpr const wchar_t* kNames[] = {L"operational", L"partiallyOperational", L"inoperable",
                                                L"needsCommissioning"};
    return kNames;
}

EnumNames NamesOf(ResponseType) noexcept {
    static constexpr const wchar_t* kNames[] = {L"FmsWrite", L"FmsDeleteVariableList",
                                                L"FmsGenericInitiateDownloadSequence", L"FmsGenericDownloadSegment",
                                                L"FmsAbort"};
    return kNames;
}

EnumNames NamesOf(AbortIdentifier) noexcept {
    static constexpr const wchar_t* kNames[] = {L"FMSUSER", L"FMS", L"FAS", L"DLL"};
    return kNames;
}

EnumNames NamesOf(SmServiceId) noexcept {
    static constexpr const wchar_t* kNames[] = {L"SmSetPDTag",         L"SmSetAddress",   L"SmClearAddress",
                                                L"SmIdentify",         L"SmFindTagQuery", L"SmClearAssignmentInfo",
                                                L"SmSetAssignmentInfo"};
    return kNames;
}

// The odd spellings are the schema's.
EnumNames NamesOf(ReasonCode) noexcept {
    static constexpr const wchar_t* kNames[] = {L"success",
                                                L"serviceNotSupported",
                                                L"invalidParameter",
                                                L"errorDLLInsufficientResources",
                                                L"errorDLLSendingQueueFull",
                                                L"errorDLLErrorTimeOutBeforeTransmission",
                                                L"errorDLLReasonUnspecified",
                                                L"deviceFailedRespondSetPDTag",
                                                L"deviceFailedRespondWhoHasPDTag",
                                                L"deviceFailedRespondSetAddress",
                                                L"deviceFailedRespondIdentify",
                                                L"deviceFailedRespondEnableSMOp",
                                                L"deviceFailedRespondClearAddress",
                                                L"mutipleResponsefromWhoHasPDTag",
                                                L"nonMatchingPDTagfromWhoHasPDTag",
                                                L"nonMatchingPDTagfromIdentify",
                                                L"nonMatchingdevIDfromIdentify",
                                                L"remoteErrorInvalidState",
                                                L"remoteErrorPDTagMatch",
                                                L"remoteErrordevIDMatch",
                                                L"remoteErrorSMIBWriteFailed",
                                                L"remoteErrorStartingSMOperational"};
    return kNames;
}
