#include "communication/records/SmRecords.h"

#include "communication/records/RecordLayout.h"

RecordLayout SqvFDT_FFH1_SmQueryPhysicalDevice::Layout() {
    return {L"<SmQueryPhysicalDevice {0} />", Attribute(L"fdt:tag", tag)};
}

RecordLayout SqvFDT_FFH1_SmQueryVFD::Layout() {
    return {L"<SmQueryVFD {0} {1} />", Attribute(L"fdt:tag", tag), Attribute(L"fftypes:vfdTag", vfdTag)};
}

RecordLayout SqvFDT_FFH1_SmQueryFB::Layout() {
    return {L"<SmQueryFB {0} {1 }/>", Attribute(L"fdt:tag", tag), Attribute(L"elementID", elementID, Packed::Always)};
}

RecordLayout SqvFDT_FFH1_SmReplyPhysicalDevice::Layout() {
    return {L"<SmReplyPhysicalDevice {0} />", Attribute(L"fftypes:devID", devID)};
}

RecordLayout SqvFDT_FFH1_SmReplyVFD::Layout() {
    return {L"<SmReplyVFD {0}{ 1} {2}>\n{3}\n</SmReplyVFD>", Attribute(L"fftypes:vfdRef", vfdRef),
            Attribute(L"moreVCRL", moreVCRL, Packed::Always), Attribute(L"fftypes:versionOd", versionOd),
            Child(indexList)};
}

RecordLayout SqvFDT_FFH1_SmReplyFB::Layout() {
    return {L"<SmReplyFB {0}{ 1} {2}>\n{3}\n{4}\n</SmReplyFB>",
            Attribute(L"fftypes:vfdRef", vfdRef),
            Attribute(L"moreVCRL", moreVCRL, Packed::Always),
            Attribute(L"fftypes:versionOd", versionOd),
            Child(index),
            Child(indexList)};
}

RecordLayout SqvFDT_FFH1_SmIdentifyResponseEntry::Layout() {
    return {L"<SmIdentifyResponseEntry {0} {1} />", Attribute(L"fdt:tag", tag), Attribute(L"fftypes:devID", devID)};
}

RecordLayout SqvFDT_FFH1_SmSetPDTagRequest::Layout() {
    return {L"<SmSetPDTagRequest\n\t{@} \t{0} {1} \t{2}{ 3| } />", Attribute(L"fdt:tag", tag),
            Attribute(L"fftypes:nodeId", nodeId), Attribute(L"fftypes:devID", devID),
            Attribute(L"clearPDTag", clearPDTag, Packed::Always)};
}

RecordLayout SqvFDT_FFH1_SmSetAddressRequest::Layout() {
    return {L"<SmSetAddressRequest\n\t{@} \t{0} {1} \t{2} \t{3} />", Attribute(L"fdt:tag", tag),
            Attribute(L"fftypes:nodeId", nodeId), Attribute(L"smAPClockSyncInterval", smAPClockSyncInterval),
            Attribute(L"smPrimaryAPTimePublisher", smPrimaryAPTimePublisher)};
}

RecordLayout SqvFDT_FFH1_SmClearAddressRequest::Layout() {
    return {L"<SmClearAddressRequest\n\t{@} \t{0} {1} \t{2} />", Attribute(L"fdt:tag", tag),
            Attribute(L"fftypes:nodeId", nodeId), Attribute(L"fftypes:devID", devID)};
}

RecordLayout SqvFDT_FFH1_SmStandardResponse::Layout() {
    return {L"<SmStandardResponse\n{@} {0} {1} />\n", Attribute(L"reasonCode", reasonCode),
            Attribute(L"fftypes:smServiceID", smServiceID)};
}

RecordLayout SqvFDT_FFH1_SmIdentifyRequest::Layout() {
    return {L"<SmIdentifyRequest\n\t{@}>{0}\t</SmIdentifyRequest>", Child(dataLinkAddress)};
}

RecordLayout SqvFDT_FFH1_SmIdentifyResponse::Layout() {
    return {L"<SmIdentifyResponse {@}>\n{0\n}</SmIdentifyResponse>", AnyNumber(entries)};
}

RecordLayout SqvFDT_FFH1_SmFindTagQuery::Layout() {
    return {L"<SmFindTagQuery\n\t{@}>\n{0}\n{1}\n</SmFindTagQuery>", Child(dataLinkAddress),
            Choice(queryPhysicalDevice, queryVfd, queryFb)};
}

RecordLayout SqvFDT_FFH1_SmFindTagReply::Layout() {
    return {L"<SmFindTagReply {@} {2}>\n{0}\n{1}\n{3}\n</SmFindTagReply>", Child(dataLinkAddress),
            SecondChild(dataLinkAddress2), Attribute(L"fftypes:nodeId", nodeId),
            Choice(replyPhysicalDevice, replyVfd, replyFb)};
}

RecordLayout SqvFDT_FFH1_SequenceBegin::Layout() {
    return {L"\t<SequenceBegin {0 }{1} \n\t\t{@} />\n", Attribute(L"sequenceTime", sequenceTime, Packed::Always),
            Attribute(L"delayTime", delayTime, Packed::Always)};
}

RecordLayout SqvFDT_FFH1_SequenceEnd::Layout() {
    return {L"<SequenceEnd {@} />"};
}

RecordLayout SqvFDT_FFH1_SequenceStart::Layout() {
    return {L"<SequenceStart {@} />"};
}

RecordLayout SqvFDT_FFH1_Abort::Layout() {
    return {L"<Abort {@} />"};
}
