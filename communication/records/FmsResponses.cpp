#include "communication/records/FmsResponses.h"

#include "communication/records/RecordLayout.h"

RecordLayout SqvFDT_FF_FmsInitiateResponse::Layout() {
    return {L"\t<fms:FmsInitiateResponse\n\t\t{@}\n\t\t {0 }{1 }{2 }{3 }\n\t/>\n",
            Attribute(L"fftypes:versionOd", versionOd, Packed::Always),
            Attribute(L"profileNumberCalled", profileNumberCalled, Packed::Always),
            Attribute(L"accessProtectionSupportedCalled", accessProtectionSupportedCalled, Packed::Always),
            Attribute(L"passwordAndAccessGroupsCalled", passwordAndAccessGroupsCalled, Packed::Always),
            Attribute(kReferenceAttribute, communicationReference)};
}

RecordLayout SqvFDT_FF_FmsInitiateError::Layout() {
    return {L"<fms:FmsInitiateError {@} {0 }{1 }{2}>\n{3}\n</fms:FmsInitiateError>\n",
            Attribute(L"maxFmsPduSendingCalled", maxFmsPduSendingCalled, Packed::Always),
            Attribute(L"maxFmsPduReceivingCalled", maxFmsPduReceivingCalled, Packed::Always),
            Attribute(L"fftypes:fmsFeaturesSupported", fmsFeaturesSupported, Packed::Last), Child(commonErrorType)};
}

RecordLayout SqvFDT_FF_FmsAbortIndication::Layout() {
    return {L"<fms:FmsAbortIndication\n{@} {0} {1} {2} {3} />", Attribute(L"locallyGenerated", locallyGenerated),
            Attribute(L"abortIdentifier", abortIdentifier), Attribute(L"abortReason", abortReason),
            Attribute(L"abortDetail", abortDetail)};
}

RecordLayout SqvFDT_FF_FmsStandardResponse::Layout() {
    return {L"<fms:FmsStandardResponse\n{@} {0} />", Attribute(L"responseType", responseType)};
}

RecordLayout SqvFDT_FF_FmsStatusResponse::Layout() {
    return {L"<fms:FmsStatusResponse\n{@} {0} {1} {2} />", Attribute(L"logicalStatus", logicalStatus),
            Attribute(L"physicalStatus", physicalStatus), Attribute(L"localDetail", localDetail)};
}

RecordLayout SqvFDT_FF_FmsServiceError::Layout() {
    return {L"<fms:FmsServiceError {@}>\n{0}\n</fms:FmsServiceError>\n", Choice(commonErrorType, odErrorType)};
}

RecordLayout SqvFDT_FF_FmsIdentifyResponse::Layout() {
    return {L"<fms:FmsIdentifyResponse {@} {0} {1} {2} />\n", Attribute(L"fdt:vendor", vendor),
            Attribute(L"modelName", modelName), Attribute(L"revision", revision)};
}

RecordLayout SqvFDT_FF_FmsReadResponse::Layout() {
    return {L"\t<fms:FmsReadResponse\n\t\t{@}>\n\t\t{0}\n\t</fms:FmsReadResponse>\n", CommunicationData(data)};
}

RecordLayout SqvFDT_FF_FmsDefineVariableListResponse::Layout() {
    return {L"<fms:FmsDefineVariableListResponse\n{@}>\n{0}\n\t</fms:FmsDefineVariableListResponse>\n", Child(index)};
}

RecordLayout SqvFDT_FF_FmsGetOdResponse::Layout() {
    return {L"<fms:FmsGetOdResponse {@} {0} {1}>{2}</fms:FmsGetOdResponse>", Attribute(L"moreFollows", moreFollows),
            Attribute(L"numberOfObjectDescriptions", numberOfObjectDescriptions), CommunicationData(data)};
}

RecordLayout SqvFDT_FF_FmsGenTerminateDloadSequenceResp::Layout() {
    return {L"<fms:FmsGenericTerminateDownloadSequenceResponse\n{@}{ 0} />\n", Attribute(L"finalResult", finalResult)};
}

std::optional<std::wstring> SqvFDT_FF_FmsInitiateResponse::ToXml(std::wstring_view reference) const {
    if (!reference.empty()) communicationReference = reference;
    return SqvFDT_TransactTypeFF::ToXml(reference);
}
