#pragma once

// The standard functions of FDT.
enum class ApplicationId : unsigned long {
    None,
    AdjustSetValue,
    AssetManagement,
    AuditTrail,
    Configuration,
    Diagnosis,
    Force,
    Management,
    Observe,
    OfflineCompare,
    OfflineParameterize,
    OnlineCompare,
    OnlineParameterize,
    MainOperation,
};
