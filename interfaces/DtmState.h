#pragma once

// The FDT state machine. From dsINITIALIZED on, a higher state includes what the lower ones have set up.
enum DtmState : long {
    dsCONSTRUCTING = 0,
    dsCREATED = 1,
    dsPREPARED_TO_DELETE = 2,
    dsPREPARED_TO_RELEASE = 3,
    dsINIT_NEW = 4,
    dsLOADED = 5,
    dsENVIRONMENT_SET = 6,
    dsINITIALIZED = 7,
    dsCONFIGURED = 8,
    dsCOMMUNICATIONSET = 9,
    dsGOINGONLINE = 10,
    dsGOINGOFFLINE = 11,
    dsONLINE = 12,
};

// Ordered by rights; also used as bits of a set.
enum UserLevel : unsigned long {
    ulOBSERVER = 1,
    ulOPERATOR = 2,
    ulMAINTENANCE = 4,
    ulPLANNING_ENGINEER = 8,
};

// Also used as bits of a set.
enum OperationPhase : unsigned long {
    opNOT_SUPPORTED = 0,
    opENGINEERING = 1,
    opCOMMISSIONING = 2,
    opRUNTIME = 4,
    opSERVICE = 8,
};

enum class DataSetState : unsigned long { Default, ValidModified, InvalidModified, AllDataLoaded };

enum class VerificationStatus : unsigned long { NotVerified, Failed, Done, Running };

inline constexpr long kDefaultLanguageId = 1033;
