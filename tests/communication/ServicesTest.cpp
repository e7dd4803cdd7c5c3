#include "parameters/ParameterIds.h"
#include "platform/SafeArray.h"
#include "support/xml/XmlQuery.h"
#include "tests/communication/ClientFixture.h"
#include "tests/communication/FFDocuments.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr VARIANT_BOOL kYes = VARIANT_TRUE, kNo = VARIANT_FALSE;

// An element without its prefixes and its reference: "FmsReadRequest(AccessSpecificationVar(Index index=5))".
std::wstring Outline(const XmlNode& element) {
    const auto local = [](const XmlNode& node) { return NameOf(node).substr(NameOf(node).find(L':') + 1); };
    std::wstring text = local(element), children;
    for (const XmlNode& attribute : SelectNodes(element, L"@*"))
        if (local(attribute) != L"communicationReference")
            text += L" " + local(attribute) + L"=" + TextContentOf(attribute);
    for (const XmlNode& child : SelectNodes(element, L"*"))
        children += (children.empty() ? L"" : L", ") + Outline(child);
    return children.empty() ? text : text + L"(" + children + L")";
}

// An online connection whose channel answers as each test says.
class Services : public ClientFixture {
protected:
    ComPtr<IqvFDTFFFmsServiceInterface> fms;
    ComPtr<IqvFDTFFH1ServiceInterface> h1;
    Bstr reference, error;

    void SetUp() override {
        ClientFixture::SetUp();
        ASSERT_TRUE(GoOnline());
        fms = Connection<IqvFDTFFFmsServiceInterface>();
        h1 = Connection<IqvFDTFFH1ServiceInterface>();
        ASSERT_EQ(client.ReadParameterSync(CFdtVariant(par::Heartbeat), &ok), S_OK);
        reference = Bstr(channel->log.back().reference);
        channel->log.clear();
    }

    // Under the request's own reference, unless another is given.
    void Answer(std::wstring name, std::wstring attributes = {}, std::wstring content = {}, std::wstring under = {}) {
        channel->tamper = [=](const BusRequest& request, std::wstring& answer) {
            answer = ServiceDocument(name, attributes, content);
            answer.replace(answer.find(L"'R'") + 1, 1, under.empty() ? request.reference : under);
        };
    }
    void Confirm(const std::wstring& type) { Answer(L"fms:FmsStandardResponse", L"responseType='" + type + L"'"); }
    void AnswerSm(const std::wstring& service, const std::wstring& reason = L"success") {
        Answer(L"SmStandardResponse", L"reasonCode='" + reason + L"' fftypes:smServiceID='" + service + L"'");
    }
    void AnswerFindTag(const std::wstring& part) {
        Answer(L"SmFindTagReply", L"fftypes:nodeId='7'",
               L"<fftypes:DataLinkAddress linkId='1' nodeId='2' selector='3'/>"
               L"<fftypes:DataLinkAddress linkId='4' nodeId='5' selector='6'/>" +
                   part);
    }

    // The request of a service that succeeded, and the error text of one that did not.
    std::string Outcome(HRESULT result) {
        if (result == S_OK) return ToAnsi(Outline(SelectNode(LoadXmlString(channel->log.back().document), L"FDT/*")));
        EXPECT_EQ(result, S_FALSE);
        return ToAnsi(error.Text());
    }
};

TEST_F(Services, AnInitiateOpensASecondFmsConnectionAndAnAbortClosesIt) {
    Answer(L"fms:FmsInitiateResponse", L"fftypes:versionOd='-2' accessProtectionSupportedCalled='1'", L"", L"second");
    Bstr second;
    VARIANT_BOOL has[4];
    SHORT version, protection;
    USHORT profile, password;
    EXPECT_EQ(
        Outcome(fms->FmsInitiate(2, Bstr(L"FV"), kYes, -1, kNo, 9, kYes, kYes, kYes, Bstr(L"00"), 1, 2, 3, Bstr(L"VFD"),
                                 second.Receive(), &has[0], &version, &has[1], &profile, &has[2], &protection, &has[3],
                                 &password, error.Receive())),
        "FmsInitiateRequest connectOption=FBAPConnect tag=FV versionOdCalling=-1 accessProtectionSupportedCalling=1 "
        "passwordAndAccessGroupsCalling=00(DataLinkAddress linkId=1 nodeId=2 selector=3, VfdTag vfdTag=VFD)");
    EXPECT_NE(channel->log.back().reference, reference.Text());
    EXPECT_EQ(second.Text(), L"second");
    EXPECT_THAT(has, ElementsAre(kYes, kNo, kYes, kNo));
    EXPECT_EQ(std::pair(version, protection), (std::pair<SHORT, SHORT>(-2, 1)));

    Confirm(L"FmsAbort");
    EXPECT_EQ(Outcome(fms->FmsAbort(second, 3, 4, kYes, Bstr(L"why"), error.Receive())),
              "FmsAbortRequest abortIdentifier=DLL abortReason=4 abortDetail=why");
    EXPECT_EQ(Outcome(fms->FmsAbort(second, 3, 4, kNo, nullptr, error.Receive())),
              "0x80004005; error performing transaction");
}

TEST_F(Services, FmsQueriesGiveWhatTheDeviceAnswered) {
    Bstr a, b, c;
    ULONG logical, physical, index;
    VARIANT_BOOL flag, final;
    BYTE count;

    Answer(L"fms:FmsStatusResponse",
           L"logicalStatus='odLoadingInteracting' physicalStatus='partiallyOperational' localDetail='0A'");
    EXPECT_EQ(Outcome(fms->FmsStatus(reference, &logical, &physical, &flag, a.Receive(), error.Receive())),
              "FmsStatusRequest");
    EXPECT_EQ(std::tuple(logical, physical, flag, a.Text()), std::tuple(3u, 1u, kYes, L"0A"));

    Answer(L"fms:FmsIdentifyResponse", L"fdt:vendor='V' modelName='M' revision='1'");
    EXPECT_EQ(Outcome(fms->FmsIdentify(reference, a.Receive(), b.Receive(), c.Receive(), error.Receive())),
              "FmsIdentifyRequest");
    EXPECT_EQ(a.Text() + b.Text() + c.Text(), L"VM1");

    Answer(L"fms:FmsReadResponse", L"", L"<fdt:CommunicationData byteArray='0102'/>");
    EXPECT_EQ(Outcome(fms->FmsRead(reference, 550, kNo, 9, a.Receive(), error.Receive())),
              "FmsReadRequest(AccessSpecificationVar(Index index=550))");
    EXPECT_EQ(a.Text(), L"0102");

    Answer(L"fms:FmsDefineVariableListResponse", L"", L"<fftypes:Index fdt:index='900'/>");
    EXPECT_EQ(Outcome(fms->FmsDefineVariableList(reference, Bstr(L"none"), kNo, nullptr, 5,
                                                 MakeVariantArray({ULONG{413}, L"SP"}), kYes, Bstr(L"L"), &index,
                                                 error.Receive())),
              "FmsDefineVariableListRequest accessProtection=none listCount=5(VariableListItem(Index index=413), "
              "VariableListItem(VariableName name=SP), VariableListName name=L)");
    EXPECT_EQ(index, 900u);

    Answer(L"fms:FmsGetOdResponse", L"moreFollows='1' numberOfObjectDescriptions='2'",
           L"<fdt:CommunicationData byteArray='FF'/>");
    const std::string alternatives[] = {"Index index=8",     "VariableName name=N", "VariableListName name=N",
                                        "DomainName name=N", "EventName name=N",    "PiName name=N",
                                        "StartIndex index=8"};
    for (ULONG type = 0; type < std::size(alternatives); ++type) {
        const Variant object = alternatives[type].ends_with("8") ? Variant(ULONG{8}) : Variant(L"N");
        EXPECT_EQ(
            Outcome(fms->FmsGetOd(reference, kYes, kNo, type, object, &flag, &count, a.Receive(), error.Receive())),
            "FmsGetOdRequest allAttributes=1 startFlag=0(AccessSpecificationOd(" + alternatives[type] + "))");
    }
    EXPECT_EQ(std::tuple(flag, count, a.Text()), std::tuple(kYes, 2, L"FF"));

    Answer(L"fms:FmsGenericTerminateDownloadSequenceResponse", L"finalResult='0'");
    EXPECT_EQ(
        Outcome(fms->FmsGenericTerminateDownloadSequence(reference, Variant(L"D"), &flag, &final, error.Receive())),
        "FmsGenericTerminateDownloadSequenceRequest(AccessSpecificationDomain(DomainName name=D))");
    EXPECT_EQ(std::pair(flag, final), std::pair(kYes, kNo));
}

TEST_F(Services, FmsCommandsNeedTheirOwnConfirmation) {
    const Variant index(ULONG{8});
    const struct {
        const wchar_t* confirmation;
        std::function<HRESULT()> call;
        const char* request;
    } cases[] = {
        {L"FmsWrite", [&] { return fms->FmsWrite(reference, 550, kYes, 1, Bstr(L"0078"), error.Receive()); },
         "FmsWriteRequest(AccessSpecificationVar(Index index=550), SubIndex subIndex=1, CommunicationData "
         "byteArray=0078)"},
        {L"FmsDeleteVariableList",
         [&] { return fms->FmsDeleteVariableList(reference, Variant(L"L"), error.Receive()); },
         "FmsDeleteVariableListRequest(AccessSpecificationVL(VariableListName name=L))"},
        {L"FmsGenericInitiateDownloadSequence",
         [&] { return fms->FmsGenericInitiateDownloadSequence(reference, index, error.Receive()); },
         "FmsGenericInitiateDownloadSequenceRequest(AccessSpecificationDomain(Index index=8))"},
        {L"FmsGenericDownloadSegment",
         [&] { return fms->FmsGenericDownloadSegment(reference, kYes, index, Bstr(L"AB"), error.Receive()); },
         "FmsGenericDownloadSegmentRequest moreFollows=1(AccessSpecificationDomain(Index index=8), CommunicationData "
         "byteArray=AB)"},
    };
    for (const auto& answered : cases) {
        Confirm(answered.confirmation);
        for (const auto& asked : cases)
            EXPECT_EQ(Outcome(asked.call()), &asked == &answered ? asked.request : "0x80004003; wrong response type");
    }
}

TEST_F(Services, FmsFailuresAreToldApart) {
    Bstr data;
    const auto read = [&] { return Outcome(fms->FmsRead(reference, 550, kNo, 0, data.Receive(), error.Receive())); };
    channel->FailNext("read", BusFault::CommunicationError);
    EXPECT_EQ(read(), "0x80004003; transaction return struct is NULL");
    channel->FailNext("read", BusFault::ServiceError);
    EXPECT_EQ(read(), "0x80004005; unexpected transaction response");
    channel->FailNext("read", BusFault::Declined);
    EXPECT_EQ(read(), "0x80004004; error performing transaction");
    Answer(L"fms:FmsReadResponse", L"", L"<fdt:CommunicationData byteArray='01'/>", L"somebody else's");
    EXPECT_EQ(read(), "0x80004005; error performing transaction");
}

TEST_F(Services, BadArgumentsSendNothing) {
    const Variant wrong(LONG{8});
    Bstr data;
    VARIANT_BOOL more;
    BYTE count;
    ULONG index;
    EXPECT_EQ(Outcome(fms->FmsDeleteVariableList(reference, wrong, error.Receive())),
              "0x80070057; could not init from vAccessSpecificationVL");
    EXPECT_EQ(Outcome(fms->FmsGenericInitiateDownloadSequence(reference, wrong, error.Receive())),
              "0x80070057; could not init from vAccessSpecificationDomain");
    EXPECT_EQ(Outcome(fms->FmsDefineVariableList(reference, nullptr, kNo, nullptr, 1, wrong, kNo, nullptr, &index,
                                                 error.Receive())),
              "0x80070057; could not init from vVariableListItems");
    EXPECT_EQ(Outcome(fms->FmsGetOd(reference, kNo, kNo, 0, wrong, &more, &count, data.Receive(), error.Receive())),
              "0x80070057; wrong type in vAccessSpecificationOd");
    EXPECT_EQ(Outcome(fms->FmsGetOd(reference, kNo, kNo, 7, wrong, &more, &count, data.Receive(), error.Receive())),
              "0x80070057; unexpected/unhandled eAccessType");
    EXPECT_EQ(fms->FmsRead(reference, 550, kNo, 0, nullptr, error.Receive()), E_INVALIDARG);
    EXPECT_THAT(channel->Traffic(), IsEmpty());
}

TEST_F(Services, SmCommandsCheckTheServiceAndTheReason) {
    const auto setAddress = [&] { return Outcome(h1->SmSetAddress(Bstr(L"FV"), 20, 5, 16, error.Receive())); };
    AnswerSm(L"SmSetPDTag");
    EXPECT_EQ(Outcome(h1->SmSetPDTag(Bstr(L"FV"), 20, Bstr(L"ID"), kYes, kYes, error.Receive())),
              "SmSetPDTagRequest tag=FV nodeId=20 devID=ID clearPDTag=1");
    EXPECT_EQ(setAddress(), "0x80004003; wrong service ID");
    AnswerSm(L"SmClearAddress");
    EXPECT_EQ(Outcome(h1->SmClearAddress(Bstr(L"FV"), 20, Bstr(L"ID"), error.Receive())),
              "SmClearAddressRequest tag=FV nodeId=20 devID=ID");
    AnswerSm(L"SmSetAddress");
    EXPECT_EQ(setAddress(), "SmSetAddressRequest tag=FV nodeId=20 smAPClockSyncInterval=5 smPrimaryAPTimePublisher=16");
    AnswerSm(L"SmSetAddress", L"serviceNotSupported");
    EXPECT_EQ(setAddress(), "0x80004005; service failed with reason: serviceNotSupported");
    Answer(L"SmIdentifyResponse");
    EXPECT_EQ(setAddress(), "0x8000FFFF; unexpected response type");
    channel->tamper = [](const BusRequest&, std::wstring& answer) {
        answer = TransactionDocument(L"<fdt:CommunicationError communicationError='timeout' tag='t'/>");
    };
    EXPECT_EQ(setAddress(), "0xDEADF00D; timeout");
}

TEST_F(Services, SmIdentifyListsTagsAndDeviceIds) {
    Variant devices;
    Answer(L"SmIdentifyResponse", L"",
           L"<SmIdentifyResponseEntry fdt:tag='A' fftypes:devID='1'/><SmIdentifyResponseEntry fdt:tag='B' "
           L"fftypes:devID='2'/>");
    EXPECT_EQ(Outcome(h1->SmIdentify(1, 2, 3, devices.Receive(), error.Receive())),
              "SmIdentifyRequest(DataLinkAddress linkId=1 nodeId=2 selector=3)");
    EXPECT_EQ(Describe(devices), "[BSTR A, BSTR 1, BSTR B, BSTR 2]");
    Answer(L"SmIdentifyResponse");
    EXPECT_EQ(h1->SmIdentify(1, 2, 3, devices.Receive(), error.Receive()), S_OK);
    EXPECT_TRUE(devices.IsEmpty());
}

TEST_F(Services, FindTagQueriesNeedTheirOwnKindOfReply) {
    USHORT at[7];
    ULONG vfdRef, index, listCount;
    BYTE hasMore, more;
    SHORT version;
    Variant indexes;
    Bstr devID;
    const std::string query = "SmFindTagQuery(DataLinkAddress linkId=9 nodeId=8 selector=0, ";
    const std::wstring list =
        L"<fftypes:IndexList listCount='3'><fftypes:Index fdt:index='11'/><fftypes:Index "
        L"fdt:index='12'/></fftypes:IndexList>";
    const auto findVfd = [&] {
        return Outcome(h1->SmFindTagQueryVfd(9, 8, 0, Bstr(L"FV"), Bstr(L"V"), at, at + 1, at + 2, at + 3, at + 4,
                                             at + 5, at + 6, &vfdRef, &hasMore, &more, &version, &listCount,
                                             indexes.Receive(), error.Receive()));
    };

    AnswerFindTag(L"<SmReplyPhysicalDevice fftypes:devID='ID'/>");
    EXPECT_EQ(Outcome(h1->SmFindTagQueryPhysicalDevice(9, 8, 0, Bstr(L"FV"), at, at + 1, at + 2, at + 3, at + 4, at + 5,
                                                       at + 6, devID.Receive(), error.Receive())),
              query + "SmQueryPhysicalDevice tag=FV)");
    EXPECT_THAT(at, ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(devID.Text(), L"ID");
    EXPECT_EQ(findVfd(), "0x8000FFFF; unexpected reply type");

    AnswerFindTag(L"<SmReplyVFD fftypes:vfdRef='20' moreVCRL='1' fftypes:versionOd='-4'>" + list + L"</SmReplyVFD>");
    EXPECT_EQ(findVfd(), query + "SmQueryVFD tag=FV vfdTag=V)");
    EXPECT_EQ(std::tuple(vfdRef, hasMore, more, version, listCount), std::tuple(20u, 1, 1, -4, 3u));
    EXPECT_THAT(std::vector(ElementsOf<ULONG>(indexes, VT_UI4).begin(), ElementsOf<ULONG>(indexes, VT_UI4).end()),
                ElementsAre(11, 12));

    AnswerFindTag(L"<SmReplyFB fftypes:vfdRef='21' fftypes:versionOd='1'><fftypes:Index fdt:index='610'/>" + list +
                  L"</SmReplyFB>");
    EXPECT_EQ(Outcome(h1->SmFindTagQueryFb(9, 8, 0, Bstr(L"AO"), kYes, 4, at, at + 1, at + 2, at + 3, at + 4, at + 5,
                                           at + 6, &vfdRef, &hasMore, &more, &version, &index, &listCount,
                                           indexes.Receive(), error.Receive())),
              query + "SmQueryFB tag=AO elementID=4)");
    EXPECT_EQ(std::tuple(vfdRef, hasMore, index), std::tuple(21u, 0, 610u));
}

TEST_F(Services, TheLinkCanBeDrivenByHand) {
    EXPECT_EQ(h1->Abort(error.Receive()), S_OK);
    EXPECT_THAT(channel->Traffic(), ElementsAre("fmsAbort", "abort", "abort"));
    EXPECT_EQ(dtm->state, dsCOMMUNICATIONSET);
    EXPECT_EQ(Outcome(h1->Abort(error.Receive())), "0x8000FFFF; not online");

    ASSERT_EQ(client.CreateConnection(Bstr(kFFH1BusCategory), Bstr().Receive()), S_OK);
    h1 = Connection<IqvFDTFFH1ServiceInterface>();
    channel->FailNext("connect", BusFault::CommunicationError);
    EXPECT_EQ(Outcome(h1->Connect(error.Receive())), "0x80004005; connecting failed");
    EXPECT_EQ(Outcome(h1->Disconnect(error.Receive())), "0x80004005; disconnecting failed");

    // The read comes before the Initiate is answered, and waits for it.
    channel->latencyMs = 50;
    ASSERT_EQ(h1->Connect(error.Receive()), S_OK);
    EXPECT_EQ(client.ReadParameterSync(CFdtVariant(par::Heartbeat), &ok), S_OK);
    EXPECT_EQ(dtm->state, dsONLINE);
    EXPECT_EQ(h1->Disconnect(error.Receive()), S_OK);
    EXPECT_EQ(Connections(), 0);
}

}  // namespace
