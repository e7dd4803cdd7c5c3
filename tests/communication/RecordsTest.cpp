#include "communication/records/Envelopes.h"
#include "communication/records/FmsRequests.h"
#include "communication/records/FmsResponses.h"
#include "communication/records/SmRecords.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/Testing.h"
#include "tests/communication/FFDocuments.h"

namespace {

using testing::HasSubstr;
using testing::Not;

const std::wstring kCommonError =
    L"<fms:CommonErrorType><fms:ErrorInfo errorClass='6' errorCode='7' additionalCode='300'/></fms:CommonErrorType>";
const std::wstring kAddress = L"<fftypes:DataLinkAddress linkId='1' nodeId='2' selector='3'/>";

FFH1TransactResponseInfo ReadResponse(const std::wstring& document) {
    FFH1TransactResponseInfo response;
    response.FromXml(LoadXmlString(document));
    return response;
}

TEST(Records, TheInitiateRequestIsWrittenWithItsTextsEscaped) {
    SqvFDT_FF_FmsInitiateRequest initiate;
    initiate.tag = L"A&B\"{0}%s";
    initiate.dataLinkAddress.linkId = 4096;
    initiate.dataLinkAddress.nodeId = 22;
    initiate.dataLinkAddress.selector = 7;
    initiate.vfdTag.vfdTag = L"FBAP";
    EXPECT_EQ(FFH1TransactRequestInfo(initiate, L"<R").GetTransactionDocument(),
              TransactionDocument(L"<fms:FmsInitiateRequest connectOption=\"VCRSelector\"\n"
                                  L"\tfftypes:communicationReference=\"&lt;R\"\n"
                                  L"\tfdt:tag=\"A&amp;B&quot;{0}%s\"\n >\n"
                                  L"<fftypes:DataLinkAddress linkId=\"4096\" nodeId=\"22\" selector=\"7\" />\n"
                                  L"<fftypes:VfdTag   vfdTag=\"FBAP\" />\n"
                                  L"</fms:FmsInitiateRequest>"));
}

TEST(Records, AnIncompleteRequestIsNotWritten) {
    SqvFDT_FF_FmsAbortRequest unnamed;
    unnamed.abortIdentifier = AbortIdentifier{4};
    const FFH1TransactRequestInfo requests[] = {{unnamed, L"R"},
                                                {SqvFDT_FF_FmsStatusRequest(), L""},
                                                {SqvFDT_FF_FmsDefineVariableListRequest(), L"R"},
                                                {SqvFDT_FF_FmsGetOdRequest(), L"R"}};
    for (const auto& request : requests) EXPECT_EQ(THROWN_BY(request.GetTransactionDocument()), E_FAIL);
    EXPECT_EQ(THROWN_BY(FFH1TransactRequestInfo().GetTransactionDocument()), E_UNEXPECTED);
}

TEST(Records, AChoiceWritesOnlyItsFirstAlternative) {
    SqvFDT_FF_FmsAccessSpecificationVL access;
    access.index.emplace();
    access.name.emplace();
    EXPECT_THAT(ToAnsi(*access.ToXml()), AllOf(HasSubstr("fftypes:Index"), Not(HasSubstr("VariableListName"))));
}

TEST(Records, AnIncompleteResponseIsRefused) {
    const std::wstring documents[] = {
        ServiceDocument(L"fms:FmsReadRequest"),
        TransactionDocument(L"<fms:FmsStandardResponse responseType='FmsWrite'/>"),
        ServiceDocument(L"fms:FmsStandardResponse", L"responseType='fmswrite'"),
        ServiceDocument(L"fms:FmsReadResponse", L"", L"<fdt:CommunicationData/>"),
        ServiceDocument(L"fms:FmsAbortIndication", L"locallyGenerated='1' abortIdentifier='FMS' abortReason='256'"),
        ServiceDocument(L"fms:FmsServiceError"),
        ServiceDocument(L"SmIdentifyResponse", L"", L"<SmIdentifyResponseEntry fdt:tag='A'/>"),
        ServiceDocument(L"SmFindTagReply", L"fftypes:nodeId='1'",
                        kAddress + L"<SmReplyPhysicalDevice fftypes:devID='D'/>"),
        TransactionDocument(L"<fdt:CommunicationError communicationError='abort'/>"),
    };
    for (const auto& document : documents) EXPECT_EQ(THROWN_BY(ReadResponse(document)), E_FAIL) << ToAnsi(document);
}

TEST(Records, AFailedReadLeavesNoOptionalPartOfAnEarlierOneBehind) {
    SqvFDT_FF_FmsStatusResponse status;
    const auto read = [&](const wchar_t* logicalStatus) {
        const std::wstring attributes =
            L"logicalStatus='" + std::wstring(logicalStatus) + L"' physicalStatus='operational' localDetail='L'";
        return status.FromXml(LoadXmlString(ServiceDocument(L"fms:FmsStatusResponse", attributes))).has_value();
    };
    ASSERT_TRUE(read(L"stateChangesAllowed"));
    EXPECT_EQ(status.localDetail, L"L");
    EXPECT_FALSE(read(L"operational"));
    EXPECT_FALSE(status.localDetail.has_value());
}

TEST(Records, AnErrorDescriptionHasExactlyTwoEntries) {
    std::wstring entries;
    for (int count = 1; count <= 3; ++count) {
        entries += L"<fdt:EnumeratorEntry index='1' name='A'/>";
        const XmlNode root = SelectNode(LoadXmlString(ServiceDocument(L"fms:ErrorDescription", L"", entries)), L"FDT");
        EXPECT_EQ(SqvFDT_FF_FmsErrorDescription().FromXml(root), count == 2) << count;
    }
}

TEST(Records, FlagsAndValuesArePackedInTheirFixedOrder) {
    // The first attribute is no byte, so it counts as absent.
    const auto error = ReadResponse(ServiceDocument(
        L"fms:FmsInitiateError",
        L"maxFmsPduSendingCalled='300' maxFmsPduReceivingCalled='9' fftypes:fmsFeaturesSupported='F'", kCommonError));
    EXPECT_EQ(Describe(error.Record<SqvFDT_FF_FmsInitiateError>()->Pack()),
              "[BOOL 0, UI1 0, BOOL -1, UI1 9, BOOL -1, [[UI1 6, UI1 7, BOOL -1, BOOL 0, BOOL 0, UI2 300]], BSTR F]");

    SqvFDT_FF_IndexList list;
    list.listCount = 3;
    list.entries.emplace_back().index = 413;
    EXPECT_EQ(Describe(list.Pack()), "[UI4 3, UI4 1, [BOOL 0, BOOL -1, BOOL 0, BOOL -1, UI4 413]]");
    EXPECT_FALSE(list.Unpack(MakeVariantArray({3UL, 0xFFFFFFFFUL})));
    EXPECT_FALSE(FFH1TransactRequestInfo().Unpack(FFH1TransactRequestInfo(SqvFDT_FF_FmsReadResponse(), L"R").Pack()));
}

TEST(Records, ACommunicationErrorIsAResponseWithoutARecord) {
    const auto document = TransactionDocument(
        L"<fdt:CommunicationError communicationError='timeout' tag='T' errorCode='0a' descriptor='No answer'/>");
    FFH1TransactResponseInfo response = ReadResponse(ServiceDocument(L"fms:FmsInitiateResponse"));
    ASSERT_TRUE(response.Unpack(ReadResponse(document).Pack()));
    EXPECT_EQ(response.Code(), ServiceCode::CommunicationError);
    EXPECT_FALSE(response.HasRecord());
    EXPECT_EQ(response.transactionReference, L"");
    EXPECT_EQ(response.communicationError.communicationError, L"timeout");
    EXPECT_EQ(response.communicationError.descriptor, L"No answer");
    EXPECT_EQ(ReadCommunicationErrorText(LoadXmlString(document))->errorCode, L"0A");
}

TEST(Records, ConnectAndDisconnectRequestsAreReadBack) {
    FFH1DisconnectRequestInfo disconnect;
    disconnect.FromXml(LoadXmlString(FFH1DisconnectRequestInfo::GetRequestDocument(L"a\"&b")));
    EXPECT_EQ(disconnect.communicationReference, L"a\"&b");

    FFH1ConnectRequestInfo connect;
    connect.Init(LoadXmlString(TransactionDocument(L"<ConnectRequest fdt:systemTag='S'/>")));
    EXPECT_EQ(connect.systemTag, L"S");
    connect.Init(LoadXmlString(FFH1ConnectRequestInfo::GetRequestDocument()));
    EXPECT_EQ(connect.systemTag, L"");
}

}  // namespace
