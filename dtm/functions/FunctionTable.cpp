#include "dtm/functions/FunctionTable.h"

std::vector<SFunctionInfo> CreateDefaultFunctionTable() {
    return {
        {.m_eFunctionType = ftFUNCTION_GUI,
         .m_lFunctionId = fnGENERAL,
         .m_szName = L"General",
         .m_szLabel = L"General",
         .m_szHelp = L"General Information",
         .m_szProgId = L"qvFDT.qvAboutView4",
         .m_bPrintable = true,
         .m_bResizeable = true},
        {.m_eFunctionType = ftFUNCTION_GUI,
         .m_lFunctionId = fnIMPORT_EXPORT,
         .m_szName = L"Import/Export Dialog",
         .m_szLabel = L"Import/Export Dialog",
         .m_szHelp = L"Import/Export Dialog",
         .m_szProgId = L"qvFDT.ImportExportCtrl",
         .m_bPrintable = true},
        {.m_eFunctionType = ftSTANDARD_FUNCTION,
         .m_eApplicationId = ApplicationId::Configuration,
         .m_lFunctionId = fnDEVICE,
         .m_szName = L"Device",
         .m_szLabel = L"Device",
         .m_szHelp = L"Device parameters",
         .m_bStatus = fsHIDDEN,
         .m_lUserLevel = ulMAINTENANCE,
         .m_lOperationPhases = opENGINEERING | opCOMMISSIONING | opRUNTIME,
         .m_szProgId = L"VK_6930_FF.TreePPFrame",
         .m_bPrintable = true,
         .m_bResizeable = true},
    };
}
