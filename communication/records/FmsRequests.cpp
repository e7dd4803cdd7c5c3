#include "communication/records/FmsRequests.h"

#include "communication/records/RecordLayout.h"

RecordLayout SqvFDT_FF_FmsInitiateRequest::Layout() {
    return {L"<fms:FmsInitiateRequest {0}\n\t{@}\n\t{1}\n {2 }{3 }{4 }{5}>\n{6}\n{7}\n</fms:FmsInitiateRequest>",
            Attribute(L"connectOption", connectOption),
            Attribute(L"fdt:tag", tag),
            Attribute(L"versionOdCalling", versionOdCalling),
            Attribute(L"profileNumberCalling", profileNumberCalling),
            Attribute(L"accessProtectionSupportedCalling", accessProtectionSupportedCalling),
            Attribute(L"passwordAndAccessGroupsCalling", passwordAndAccessGroupsCalling),
            Child(dataLinkAddress),
            Child(vfdTag)};
}

RecordLayout SqvFDT_FF_FmsAbortRequest::Layout() {
    return {L"<fms:FmsAbortRequest {@} {0} {1} {2} />", Attribute(L"abortIdentifier", abortIdentifier),
            Attribute(L"abortReason", abortReason), Attribute(L"abortDetail", abortDetail)};
}

RecordLayout SqvFDT_FF_FmsStatusRequest::Layout() {
    return {L"<fms:FmsStatusRequest {@} />"};
}

RecordLayout SqvFDT_FF_FmsIdentifyRequest::Layout() {
    return {L"<fms:FmsIdentifyRequest {@} />"};
}

RecordLayout SqvFDT_FF_FmsReadRequest::Layout() {
    return {L"<fms:FmsReadRequest\n\t{@}>\n{0}\n{1| }\n</fms:FmsReadRequest>", Child(accessSpecification),
            Child(subIndex)};
}

RecordLayout SqvFDT_FF_FmsWriteRequest::Layout() {
    return {L"\t<fms:FmsWriteRequest\n\t\t{@}>\n{0}\n{1| }\n\t\t{2}\n\t</fms:FmsWriteRequest>",
            Child(accessSpecification), Child(subIndex), CommunicationData(data)};
}

RecordLayout SqvFDT_FF_FmsDefineVariableListRequest::Layout() {
    return {L"<fms:FmsDefineVariableListRequest {@} {0}  {1} {2}> {3}{4| }</fms:FmsDefineVariableListRequest>",
            Attribute(L"accessProtection", accessProtection),
            Attribute(L"fdt:byteArray", byteArray),
            Attribute(L"fftypes:listCount", listCount),
            OneOrMore(items),
            Child(variableListName)};
}

RecordLayout SqvFDT_FF_FmsDeleteVariableListRequest::Layout() {
    return {L"<fms:FmsDeleteVariableListRequest {@}>{0}</fms:FmsDeleteVariableListRequest>",
            Child(accessSpecification)};
}

RecordLayout SqvFDT_FF_FmsGetOdRequest::Layout() {
    return {L"<fms:FmsGetOdRequest {@} {0} {1}>{2}</fms:FmsGetOdRequest>", Attribute(L"allAttributes", allAttributes),
            Attribute(L"startFlag", startFlag), Child(accessSpecification)};
}

RecordLayout SqvFDT_FF_FmsGenInitDloadSequenceReq::Layout() {
    return {L"<fms:FmsGenericInitiateDownloadSequenceRequest {@}>{0}</fms:FmsGenericInitiateDownloadSequenceRequest>",
            Child(accessSpecification)};
}

RecordLayout SqvFDT_FF_FmsGenDloadSegmentReq::Layout() {
    return {L"<fms:FmsGenericDownloadSegmentRequest {@} {0}>{1}{2}</fms:FmsGenericDownloadSegmentRequest>",
            Attribute(L"moreFollows", moreFollows), Child(accessSpecification), CommunicationData(data)};
}

RecordLayout SqvFDT_FF_FmsGenTerminateDloadSequenceReq::Layout() {
    return {L"<fms:FmsGenericTerminateDownloadSequenceRequest {@}>{0}</fms:FmsGenericTerminateDownloadSequenceRequest>",
            Child(accessSpecification)};
}
