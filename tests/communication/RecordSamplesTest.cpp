#include <algorithm>

#include "communication/records/Envelopes.h"
#include "communication/records/FmsRequests.h"
#include "communication/records/FmsResponses.h"
#include "communication/records/SmRecords.h"
#include "tests/common/Testing.h"
#include "tests/communication/FFDocuments.h"

namespace {

using Request = FFH1TransactRequestInfo;
using Response = FFH1TransactResponseInfo;

template <class Service, class Envelope>
void Check(ULONG code, const std::wstring& element) {
    Envelope read, unpacked;
    ASSERT_EQ(THROWN_BY(read.FromXml(LoadXmlString(TransactionDocument(element)))), S_OK);
    ASSERT_TRUE(unpacked.Unpack(read.Pack()));
    EXPECT_EQ(static_cast<ULONG>(unpacked.Code()), code);
    const Service* record = unpacked.template Record<Service>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ToXml(unpacked.transactionReference), element);
}

// Every service and every value record, exactly as it is written but for the kind of quotes.
const struct {
    ULONG code;
    void (*check)(ULONG, const std::wstring&);
    const wchar_t* element;
} kSamples[] = {
    {5, Check<SqvFDT_FF_FmsInitiateRequest, Request>,
     L"<fms:FmsInitiateRequest connectOption='FBAPConnect'\n\tfftypes:communicationReference='R'\n"
     L"\tfdt:tag='T'\n"
     L" versionOdCalling='-2' profileNumberCalling='3' accessProtectionSupportedCalling='1' "
     L"passwordAndAccessGroupsCalling='P'>\n"
     L"<fftypes:DataLinkAddress linkId='4096' nodeId='22' selector='7' />\n"
     L"<fftypes:VfdTag  fdt:readAccess='1' fdt:writeAccess='0' vfdTag='V' />\n</fms:FmsInitiateRequest>"},
    {8, Check<SqvFDT_FF_FmsAbortRequest, Request>,
     L"<fms:FmsAbortRequest fftypes:communicationReference='R' abortIdentifier='DLL' abortReason='9' "
     L"abortDetail='&lt;&amp;&quot;' />"},
    {11, Check<SqvFDT_FF_FmsStatusRequest, Request>, L"<fms:FmsStatusRequest fftypes:communicationReference='R' />"},
    {14, Check<SqvFDT_FF_FmsIdentifyRequest, Request>,
     L"<fms:FmsIdentifyRequest fftypes:communicationReference='R' />"},
    {16, Check<SqvFDT_FF_FmsReadRequest, Request>,
     L"<fms:FmsReadRequest\n\tfftypes:communicationReference='R'>\n<fms:AccessSpecificationVar>\n"
     L"\t<fftypes:Index  fdt:readAccess='1' fdt:writeAccess='0' fdt:index='7' />\n"
     L"</fms:AccessSpecificationVar>\n \n</fms:FmsReadRequest>"},
    {18, Check<SqvFDT_FF_FmsWriteRequest, Request>,
     L"\t<fms:FmsWriteRequest\n\t\tfftypes:communicationReference='R'>\n<fms:AccessSpecificationVar>\n"
     L"\t<fftypes:Index   fdt:index='413' />\n</fms:AccessSpecificationVar>\n"
     L"<fftypes:SubIndex subIndex='2' />\n\t\t<fdt:CommunicationData byteArray='012C' />\n"
     L"\t</fms:FmsWriteRequest>"},
    {19, Check<SqvFDT_FF_FmsDefineVariableListRequest, Request>,
     L"<fms:FmsDefineVariableListRequest fftypes:communicationReference='R' accessProtection='P'  fdt:byteArray='01' "
     L"fftypes:listCount='5'> <fms:VariableListItem>\n"
     L"\t<fftypes:Index   fdt:index='413' />\n</fms:VariableListItem><fms:VariableListItem>\n"
     L"\t<fms:VariableName fdt:name='N' />\n"
     L"</fms:VariableListItem><fms:VariableListName fdt:name='N' /></fms:FmsDefineVariableListRequest>"},
    {21, Check<SqvFDT_FF_FmsDeleteVariableListRequest, Request>,
     L"<fms:FmsDeleteVariableListRequest fftypes:communicationReference='R'><fms:AccessSpecificationVL>\n"
     L"\t<fms:VariableListName fdt:name='N' />\n"
     L"</fms:AccessSpecificationVL></fms:FmsDeleteVariableListRequest>"},
    {22, Check<SqvFDT_FF_FmsGetOdRequest, Request>,
     L"<fms:FmsGetOdRequest fftypes:communicationReference='R' allAttributes='1' "
     L"startFlag='0'><fms:AccessSpecificationOd>\n"
     L"\t<fms:EventName fdt:name='N' />\n</fms:AccessSpecificationOd></fms:FmsGetOdRequest>"},
    {22, Check<SqvFDT_FF_FmsGetOdRequest, Request>,
     L"<fms:FmsGetOdRequest fftypes:communicationReference='R' allAttributes='1' "
     L"startFlag='0'><fms:AccessSpecificationOd>\n"
     L"\t<fms:PiName fdt:name='N' />\n</fms:AccessSpecificationOd></fms:FmsGetOdRequest>"},
    {22, Check<SqvFDT_FF_FmsGetOdRequest, Request>,
     L"<fms:FmsGetOdRequest fftypes:communicationReference='R' allAttributes='1' "
     L"startFlag='0'><fms:AccessSpecificationOd>\n"
     L"\t<fms:StartIndex fdt:index='9' />\n</fms:AccessSpecificationOd></fms:FmsGetOdRequest>"},
    {24, Check<SqvFDT_FF_FmsGenInitDloadSequenceReq, Request>,
     L"<fms:FmsGenericInitiateDownloadSequenceRequest "
     L"fftypes:communicationReference='R'><fms:AccessSpecificationDomain>\n"
     L"\t<fms:DomainName fdt:name='N' />\n"
     L"</fms:AccessSpecificationDomain></fms:FmsGenericInitiateDownloadSequenceRequest>"},
    {25, Check<SqvFDT_FF_FmsGenDloadSegmentReq, Request>,
     L"<fms:FmsGenericDownloadSegmentRequest fftypes:communicationReference='R' "
     L"moreFollows='1'><fms:AccessSpecificationDomain>\n"
     L"\t<fftypes:Index   fdt:index='413' />\n"
     L"</fms:AccessSpecificationDomain><fdt:CommunicationData byteArray='AB' "
     L"/></fms:FmsGenericDownloadSegmentRequest>"},
    {26, Check<SqvFDT_FF_FmsGenTerminateDloadSequenceReq, Request>,
     L"<fms:FmsGenericTerminateDownloadSequenceRequest "
     L"fftypes:communicationReference='R'><fms:AccessSpecificationDomain>\n"
     L"\t<fms:DomainName fdt:name='N' />\n"
     L"</fms:AccessSpecificationDomain></fms:FmsGenericTerminateDownloadSequenceRequest>"},
    {29, Check<SqvFDT_FFH1_SmSetPDTagRequest, Request>,
     L"<SmSetPDTagRequest\n"
     L"\tfftypes:communicationReference='R' \tfdt:tag='T' fftypes:nodeId='22' \tfftypes:devID='D' clearPDTag='1' />"},
    {29, Check<SqvFDT_FFH1_SmSetPDTagRequest, Request>,
     L"<SmSetPDTagRequest\n"
     L"\tfftypes:communicationReference='R' \tfdt:tag='T' fftypes:nodeId='22' \tfftypes:devID='D'  />"},
    {30, Check<SqvFDT_FFH1_SmSetAddressRequest, Request>,
     L"<SmSetAddressRequest\n"
     L"\tfftypes:communicationReference='R' \tfdt:tag='T' fftypes:nodeId='22' \tsmAPClockSyncInterval='5' "
     L"\tsmPrimaryAPTimePublisher='6' />"},
    {31, Check<SqvFDT_FFH1_SmClearAddressRequest, Request>,
     L"<SmClearAddressRequest\n"
     L"\tfftypes:communicationReference='R' \tfdt:tag='T' fftypes:nodeId='22' \tfftypes:devID='D' />"},
    {32, Check<SqvFDT_FFH1_SmIdentifyRequest, Request>,
     L"<SmIdentifyRequest\n"
     L"\tfftypes:communicationReference='R'><fftypes:DataLinkAddress linkId='4096' nodeId='22' selector='7' "
     L"/>\t</SmIdentifyRequest>"},
    {34, Check<SqvFDT_FFH1_SmFindTagQuery, Request>,
     L"<SmFindTagQuery\n\tfftypes:communicationReference='R'>\n"
     L"<fftypes:DataLinkAddress linkId='4096' nodeId='22' selector='7' />\n"
     L"<SmQueryPhysicalDevice fdt:tag='T' />\n</SmFindTagQuery>"},
    {34, Check<SqvFDT_FFH1_SmFindTagQuery, Request>,
     L"<SmFindTagQuery\n\tfftypes:communicationReference='R'>\n"
     L"<fftypes:DataLinkAddress linkId='4096' nodeId='22' selector='7' />\n"
     L"<SmQueryVFD fdt:tag='T' fftypes:vfdTag='V' />\n</SmFindTagQuery>"},
    {34, Check<SqvFDT_FFH1_SmFindTagQuery, Request>,
     L"<SmFindTagQuery\n\tfftypes:communicationReference='R'>\n"
     L"<fftypes:DataLinkAddress linkId='4096' nodeId='22' selector='7' />\n"
     L"<SmQueryFB fdt:tag='T' elementID='4' />\n</SmFindTagQuery>"},
    {39, Check<SqvFDT_FFH1_SequenceBegin, Request>,
     L"\t<SequenceBegin sequenceTime='1' delayTime='2' \n\t\tfftypes:communicationReference='R' />\n"},
    {40, Check<SqvFDT_FFH1_SequenceEnd, Request>, L"<SequenceEnd fftypes:communicationReference='R' />"},
    {41, Check<SqvFDT_FFH1_SequenceStart, Request>, L"<SequenceStart fftypes:communicationReference='R' />"},
    {42, Check<SqvFDT_FFH1_Abort, Request>, L"<Abort fftypes:communicationReference='R' />"},
    {6, Check<SqvFDT_FF_FmsInitiateResponse, Response>,
     L"\t<fms:FmsInitiateResponse\n\t\tfftypes:communicationReference='R'\n"
     L"\t\t fftypes:versionOd='-1' profileNumberCalled='2' accessProtectionSupportedCalled='0' "
     L"passwordAndAccessGroupsCalled='3' \n"
     L"\t/>\n"},
    {7, Check<SqvFDT_FF_FmsInitiateError, Response>,
     L"<fms:FmsInitiateError fftypes:communicationReference='R' maxFmsPduSendingCalled='1' "
     L"maxFmsPduReceivingCalled='2' fftypes:fmsFeaturesSupported='F'>\n"
     L"<fms:CommonErrorType>\n<fms:ErrorInfo errorClass='6' errorCode='200' >\n\t \n</fms:ErrorInfo>\n"
     L"</fms:CommonErrorType>\n</fms:FmsInitiateError>\n"},
    {9, Check<SqvFDT_FF_FmsAbortIndication, Response>,
     L"<fms:FmsAbortIndication\n"
     L"fftypes:communicationReference='R' locallyGenerated='1' abortIdentifier='FMSUSER' abortReason='3'  />"},
    {10, Check<SqvFDT_FF_FmsStandardResponse, Response>,
     L"<fms:FmsStandardResponse\nfftypes:communicationReference='R' responseType='FmsAbort' />"},
    {12, Check<SqvFDT_FF_FmsStatusResponse, Response>,
     L"<fms:FmsStatusResponse\n"
     L"fftypes:communicationReference='R' logicalStatus='odLoadingInteracting' physicalStatus='partiallyOperational' "
     L"localDetail='L' />"},
    {13, Check<SqvFDT_FF_FmsServiceError, Response>,
     L"<fms:FmsServiceError fftypes:communicationReference='R'>\n<fms:OdErrorType>\n"
     L"<fms:ErrorInfo errorClass='6' errorCode='7' additionalCode='300' additionalDescription='D'>\n"
     L"\t<fms:ErrorDescription>\n\t<fdt:EnumeratorEntry index='1' name='A' descriptor='' />\n"
     L"\t<fdt:EnumeratorEntry index='2' name='B'  />\n</fms:ErrorDescription>\n</fms:ErrorInfo>\n"
     L"<fftypes:Index   fdt:index='413' />\n</fms:OdErrorType>\n</fms:FmsServiceError>\n"},
    {15, Check<SqvFDT_FF_FmsIdentifyResponse, Response>,
     L"<fms:FmsIdentifyResponse fftypes:communicationReference='R' fdt:vendor='V' modelName='M' revision='1' />\n"},
    {17, Check<SqvFDT_FF_FmsReadResponse, Response>,
     L"\t<fms:FmsReadResponse\n\t\tfftypes:communicationReference='R'>\n"
     L"\t\t<fdt:CommunicationData byteArray='0a1B' />\n\t</fms:FmsReadResponse>\n"},
    {20, Check<SqvFDT_FF_FmsDefineVariableListResponse, Response>,
     L"<fms:FmsDefineVariableListResponse\nfftypes:communicationReference='R'>\n"
     L"<fftypes:Index   fdt:index='413' />\n\t</fms:FmsDefineVariableListResponse>\n"},
    {23, Check<SqvFDT_FF_FmsGetOdResponse, Response>,
     L"<fms:FmsGetOdResponse fftypes:communicationReference='R' moreFollows='1' "
     L"numberOfObjectDescriptions='2'><fdt:CommunicationData byteArray='AB' /></fms:FmsGetOdResponse>"},
    {27, Check<SqvFDT_FF_FmsGenTerminateDloadSequenceResp, Response>,
     L"<fms:FmsGenericTerminateDownloadSequenceResponse\n"
     L"fftypes:communicationReference='R' finalResult='1' />\n"},
    {28, Check<SqvFDT_FFH1_SmStandardResponse, Response>,
     L"<SmStandardResponse\n"
     L"fftypes:communicationReference='R' reasonCode='mutipleResponsefromWhoHasPDTag' "
     L"fftypes:smServiceID='SmClearAddress' />\n"},
    {33, Check<SqvFDT_FFH1_SmIdentifyResponse, Response>,
     L"<SmIdentifyResponse fftypes:communicationReference='R'>\n"
     L"<SmIdentifyResponseEntry fdt:tag='A' fftypes:devID='1' />\n"
     L"<SmIdentifyResponseEntry fdt:tag='B' fftypes:devID='2' />\n</SmIdentifyResponse>"},
    {33, Check<SqvFDT_FFH1_SmIdentifyResponse, Response>,
     L"<SmIdentifyResponse fftypes:communicationReference='R'>\n</SmIdentifyResponse>"},
    {35, Check<SqvFDT_FFH1_SmFindTagReply, Response>,
     L"<SmFindTagReply fftypes:communicationReference='R' fftypes:nodeId='22'>\n"
     L"<fftypes:DataLinkAddress linkId='4096' nodeId='22' selector='7' />\n"
     L"<fftypes:DataLinkAddress linkId='1' nodeId='2' selector='3' />\n"
     L"<SmReplyPhysicalDevice fftypes:devID='D' />\n</SmFindTagReply>"},
    {35, Check<SqvFDT_FFH1_SmFindTagReply, Response>,
     L"<SmFindTagReply fftypes:communicationReference='R' fftypes:nodeId='22'>\n"
     L"<fftypes:DataLinkAddress linkId='4096' nodeId='22' selector='7' />\n"
     L"<fftypes:DataLinkAddress linkId='1' nodeId='2' selector='3' />\n"
     L"<SmReplyVFD fftypes:vfdRef='1' fftypes:versionOd='-2'>\n<fftypes:IndexList listCount='3'>\n"
     L"<fftypes:Index   fdt:index='413' />\n\n</fftypes:IndexList>\n</SmReplyVFD>\n</SmFindTagReply>"},
    {35, Check<SqvFDT_FFH1_SmFindTagReply, Response>,
     L"<SmFindTagReply fftypes:communicationReference='R' fftypes:nodeId='22'>\n"
     L"<fftypes:DataLinkAddress linkId='4096' nodeId='22' selector='7' />\n"
     L"<fftypes:DataLinkAddress linkId='1' nodeId='2' selector='3' />\n"
     L"<SmReplyFB fftypes:vfdRef='1' moreVCRL='1' fftypes:versionOd='2'>\n"
     L"<fftypes:Index   fdt:index='413' />\n<fftypes:IndexList listCount='3'>\n"
     L"<fftypes:Index   fdt:index='413' />\n\n</fftypes:IndexList>\n</SmReplyFB>\n</SmFindTagReply>"},
};

TEST(RecordSamples, SurviveReadingPackingUnpackingAndWriting) {
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(ToAnsi(sample.element));
        std::wstring element = sample.element;
        std::ranges::replace(element, L'\'', L'"');
        sample.check(sample.code, element);
    }
}

}  // namespace
