#pragma once

#include <unknwn.h>

#include <vector>

#include "interfaces/ApplicationId.h"
#include "interfaces/DtmState.h"

// The positioner's functions.
enum FunctionId : long {
    fnGENERAL = 1,
    fnIMPORT_EXPORT = 2,
    fnDEVICE = 5,
};

enum FunctionType : long {
    ftFUNCTION = 1,
    ftFUNCTION_GUI,
    ftSTANDARD_FUNCTION,
    ftDOCUMENT,
    ftFUNCTIONS_BEGIN,
    ftFUNCTIONS_END,
    ftSTANDARD_FUNCTIONS_BEGIN,
    ftSTANDARD_FUNCTIONS_END,
    ftSEPARATOR,
};

// Bits of a set.
enum FunctionStatus : BYTE {
    fsENABLED = 0x1,
    fsHIDDEN = 0x2,
    fsTOGGLE = 0x4,
    fsCHECKED = 0x8,
    fsNO_DATASET_LOCK = 0x10,  // the function's control runs without the data-set lock
};

// A row of the function list. Name, label, help and document path may be string ids, as MAKEINTRESOURCEW makes them.
struct SFunctionInfo {
    FunctionType m_eFunctionType = ftFUNCTION;
    ApplicationId m_eApplicationId = ApplicationId::None;
    long m_lFunctionId = 0;
    const wchar_t* m_szName = L"";
    const wchar_t* m_szLabel = L"";
    const wchar_t* m_szHelp = L"";
    BYTE m_bStatus = fsENABLED;
    UserLevel m_lUserLevel = ulOBSERVER;  // the lowest that sees the function
    ULONG m_lOperationPhases = ~0UL;
    bool m_bConcealed = false;
    const wchar_t* m_szProgId = L"";
    bool m_bPrintable = false;
    bool m_bResizeable = false;
    const wchar_t* m_szDocumentPath = L"";
    const wchar_t* m_szOpenWith = nullptr;
    const wchar_t* m_szMimeType = nullptr;
    HRESULT (*m_pfnCallback)(IUnknown* dtm) = nullptr;  // what IDtm::InvokeFunctionRequest runs
};

std::vector<SFunctionInfo> CreateDefaultFunctionTable();
