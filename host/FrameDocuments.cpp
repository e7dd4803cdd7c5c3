#include "host/FrameDocuments.h"

#include "platform/Text.h"
#include "support/xml/XmlQuery.h"

namespace {

std::wstring Document(const wchar_t* schema, const std::wstring& attributes, const std::wstring& content) {
    return FormatBSTR(
        LR"(<?xml version="1.0"?><FDT xmlns="x-schema:%s.xml" )"
        LR"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml" %s>%s</FDT>)",
        schema, attributes, content);
}

}  // namespace

std::wstring FrameVersionDocument(int release) {
    return Document(
        L"DTMEnvironmentSchema", LR"(xmlns:fdtvers="x-schema:FDTVersionSchema.xml")",
        FormatBSTR(LR"(<FrameVersion><fdtvers:FDTVersion major="1" minor="2" release="%d"/></FrameVersion>)", release));
}

std::wstring DeviceTypeDocument(const std::wstring& dtmInformation) {
    return Document(L"DTMInitSchema", L"", GetXmlNodeXml(LoadXmlString(dtmInformation), L"//fdt:DtmDeviceType"));
}

std::wstring UserInformationDocument(const std::wstring& userLevel) {
    return Document(
        L"FDTUserInformationSchema", L"",
        FormatBSTR(LR"(<FDTUserInformation projectName="Simulation" userName="Technician" userLevel="%s"/>)",
                   userLevel));
}

std::wstring OperationPhaseDocument(const std::wstring& phase) {
    return Document(L"FDTOperationPhaseSchema", FormatBSTR(LR"(operationPhase="%s")", phase), L"");
}

std::wstring FunctionCallDocument(long functionId) {
    return Document(
        L"DTMFunctionCallSchema",
        LR"(xmlns:func="x-schema:DTMFunctionsSchema.xml" xmlns:ops="x-schema:FDTOperationPhaseSchema.xml")",
        FormatBSTR(LR"(<FDTFunctionCall func:functionId="%ld" ops:operationPhase="notSupported"/>)", functionId));
}
