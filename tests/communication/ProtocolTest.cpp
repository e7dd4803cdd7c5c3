#include "communication/protocol/qvFDT_FFH1ProtocolImpl.h"
#include "communication/records/Envelopes.h"
#include "communication/records/SmRecords.h"
#include "parameters/PositionerParameterHandler.h"
#include "parameters/qvFDT_ParameterListImpl.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"
#include "tests/common/Testing.h"
#include "tests/communication/FFDocuments.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The positioner's parameters, which keep the device values that they take, with a log in place of what else a device
// result sets off.
class Model : public PositionerParameterHandler, public CqvFDT_ParameterListImpl {
public:
    using Interfaces = InterfaceTable<PositionerParameterHandler::Interfaces, CqvFDT_ParameterListImpl::Interfaces>;

    std::vector<std::string> results;
    ParameterId refused = par::None;  // its values are refused, as a value that does not convert is
    // Runs once, inside the next report of a value, as what the notifications of the open controls may pump would.
    std::function<void()> meanwhile;

    STDMETHODIMP SetDeviceParameterResult(VARIANT_BOOL ok, VARIANT id, VARIANT value, BSTR error) noexcept override {
        results.push_back(std::to_string(id.ulVal) + " " + (ok ? Describe(value) : ToAnsi(TextOf(error))));
        const bool refuses = ok && id.ulVal == refused;
        if (ok && !refuses) Attempt([&] { SetMember(id.ulVal, PARINFO_DEVICE_VALUE, value); });
        if (const auto action = ok ? std::exchange(meanwhile, nullptr) : nullptr) action();
        return refuses ? DISP_E_TYPEMISMATCH : S_OK;
    }

private:
    void BracketModification(bool) override {}
    void MarkDataSetModified() override {}
    void TraceText(const std::wstring&) override {}
    XmlDocument LoadDocument(std::wstring_view xml) override { return LoadXmlString(xml); }
};

std::wstring ReadResponse(const std::wstring& hex) {
    return ServiceDocument(L"fms:FmsReadResponse", L"", L"<fdt:CommunicationData byteArray='" + hex + L"'/>");
}

std::wstring StandardResponse(const std::wstring& type) {
    return ServiceDocument(L"fms:FmsStandardResponse", L"responseType='" + type + L"'");
}

// "550.1" for a read, "550.1=012C" for a write, and "-" for a request that is to be skipped.
std::string OnTheBus(const ProtocolRequest& request) {
    if (request.document.empty()) return "-";
    const XmlDocument document = LoadXmlString(request.document);
    std::wstring text = GetXmlValueBSTR(document, L"//fftypes:Index/@fdt:index");
    if (const auto sub = GetXmlValueBSTROpt(document, L"//fftypes:SubIndex/@subIndex")) text += L"." + *sub;
    if (const auto data = GetXmlValueBSTROpt(document, L"//fdt:CommunicationData/@byteArray")) text += L"=" + *data;
    return ToAnsi(text);
}

std::vector<std::string> OnTheBus(const std::vector<ProtocolRequest>& requests) {
    std::vector<std::string> texts;
    for (const ProtocolRequest& request : requests) texts.push_back(OnTheBus(request));
    return texts;
}

class Protocol : public testing::Test {
protected:
    Protocol() {
        model->InitParameters();
        protocol.Init(model->ControllingUnknown());
    }

    ProtocolRequest Read(ParameterId id) { return protocol.CreateReadRequest(CFdtVariant(id), L"R"); }
    ProtocolRequest Write(ParameterId id, const CFdtVariant& value) {
        return protocol.CreateWriteRequest(CFdtVariant(id), value, L"R", false);
    }
    HRESULT Answer(const ProtocolRequest& request, const std::wstring& response) {
        model->results.clear();
        return THROWN_BY(protocol.HandleTransactionResponse(request.key, response));
    }

    void AddParameter(ParameterId id, VARTYPE type, const std::wstring& position, const CFdtVariant& maximum = {}) {
        ParInfo record;
        record.m_eKind = PARAM_KIND_DEVICE;
        record.m_lId = id;
        record.m_vtDataType = type;
        record.m_vMax = maximum;
        record.m_vAddress =
            L"<AddressInformation><Protocol id='other'><PduPosition bitOffset='64'/></Protocol>"
            L"<Protocol id='" +
            protocol.ProtocolId() + L"'><FFFmsAddress index='900'>" + position +
            L"</FFFmsAddress></Protocol></AddressInformation>";
        model->AddParameter(record);
        protocol.BuildAddressTable();
    }

    XmlDocument ParameterDocument(const std::wstring& busInformation) {
        return LoadXmlString(L"<FDT xmlns='x-schema:DTMParameterSchema.xml'><DtmDevice><BusInformation>" +
                             busInformation + L"</BusInformation></DtmDevice></FDT>");
    }

    Object<Model> model = Create<Model>();
    CqvFDT_FFH1ProtocolImpl protocol;
};

TEST_F(Protocol, RequestsAreTheseDocuments) {
    EXPECT_EQ(protocol.CreateConnectRequest().document,
              L"<?xml version=\"1.0\" ?>\n<FDT xmlns=\"x-schema:FdtFFH1CommunicationSchema.xml\">\n"
              L"\t<ConnectRequest/>\n</FDT>");
    EXPECT_EQ(protocol.CreateDisconnectRequest(L"C").document,
              L"<?xml version=\"1.0\"?>\n<FDT xmlns=\"x-schema:FdtFFH1CommunicationSchema.xml\"\n"
              L"\txmlns:fftypes=\"x-schema:FdtFFDataTypesSchema.xml\"\n"
              L"\txmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">\n"
              L"\t<DisconnectRequest fftypes:communicationReference=\"C\" />\n</FDT>\n");
    EXPECT_EQ(Read(par::Heartbeat).document,
              TransactionDocument(L"<fms:FmsReadRequest\n\tfftypes:communicationReference=\"R\">\n"
                                  L"<fms:AccessSpecificationVar>\n\t<fftypes:Index   fdt:index=\"413\" />\n"
                                  L"</fms:AccessSpecificationVar>\n<fftypes:SubIndex subIndex=\"0\" />\n"
                                  L"</fms:FmsReadRequest>"));
    EXPECT_EQ(Write(par::KP, 300).document,
              TransactionDocument(L"\t<fms:FmsWriteRequest\n\t\tfftypes:communicationReference=\"R\">\n"
                                  L"<fms:AccessSpecificationVar>\n\t<fftypes:Index   fdt:index=\"550\" />\n"
                                  L"</fms:AccessSpecificationVar>\n<fftypes:SubIndex subIndex=\"1\" />\n"
                                  L"\t\t<fdt:CommunicationData byteArray=\"012C\" />\n\t</fms:FmsWriteRequest>"));
}

TEST_F(Protocol, OnlyRequestsOutsideTheFmsConnectionTakeTheChannelsReference) {
    const ProtocolRequest read = Read(par::KP);
    EXPECT_EQ(protocol.CreateTransactRequestDocument(read.key, L"C"), read.document);
    EXPECT_EQ(protocol.CreateTransactRequestDocument(FFH1TransactRequestInfo(SqvFDT_FFH1_Abort(), L"R").Pack(), L"C"),
              TransactionDocument(L"<Abort fftypes:communicationReference=\"C\" />"));
    EXPECT_EQ(THROWN_BY(protocol.CreateTransactRequestDocument(CFdtVariant(1), L"C")), E_UNEXPECTED);
}

TEST_F(Protocol, WritesCarryTheGivenValueInTheParametersOwnType) {
    model->SetMember(par::FirstModeCommand, PARINFO_DEVICE_VALUE, BYTE{0x10});
    model->SetMember(par::SerialNumber, PARINFO_DEVICE_VALUE, L"a longer, stale text");
    const struct {
        ParameterId id;
        CFdtVariant value;
        std::string onTheBus;
    } cases[] = {
        {par::KP, USHORT{300}, "550.1=012C"},
        {par::KP, BYTE{5}, "550.1=0005"},
        {par::Deadzone, 2.5, "551.0=40200000"},
        {par::Deadzone, 10L, "551.0=41200000"},
        {par::AOOutQuality, BYTE{32}, "619.1=80"},
        {par::AOOutQuality, BYTE{63}, "619.1=FC"},
        {par::TransducerTargetMode, BYTE{0x08}, "417.1=08"},
        {par::TestSerialNumber, L"AB", "486.0=4142" + std::string(68, '0')},
    };
    for (const auto& [id, value, onTheBus] : cases) EXPECT_EQ(OnTheBus(Write(id, value)), onTheBus);
}

TEST_F(Protocol, AValueThatDoesNotSuitTheParameterIsNotWritten) {
    model->SetMember(par::KI, PARINFO_VALUE, {});
    model->SetMember(par::KI, PARINFO_DEVICE_VALUE, {});
    const struct {
        ParameterId id;
        CFdtVariant value;
    } cases[] = {{par::KP, 70000},       {par::KP, -1.0},
                 {par::KP, L"fast"},     {par::KP, model->ControllingUnknown()},
                 {par::KI, {}},          {par::SoftwareRevision, L"1234567"},
                 {par::FmsNodeId, 1},    {4711, 1},
                 {par::AOOutQuality, 64}};
    for (const auto& [id, value] : cases) EXPECT_TRUE(FAILED(THROWN_BY(Write(id, value)))) << Describe(value);
}

TEST_F(Protocol, AFieldWithoutALengthIsAsWideAsItsType) {
    AddParameter(5001, VT_UI2, L"<PduPosition bitOffset='8'/>");
    AddParameter(5002, VT_BSTR, L"<PduPosition bitOffset='8'/>", 4);
    model->SetMember(5002, PARINFO_DEVICE_VALUE, L"WXYZ");
    EXPECT_EQ(OnTheBus(Write(5002, L"A")), "900=0041000000");
    EXPECT_EQ(OnTheBus(Write(5001, 0x1234)), "900=001234595A");
}

TEST_F(Protocol, AReadReachesEveryParameterOfItsAddress) {
    const struct {
        ParameterId id;
        const wchar_t* data;
        std::vector<std::string> results;
    } cases[] = {
        {par::AOOutQuality, L"82", {"1107 UI1 32"}},
        {par::AOOutStatus, L"82", {"1108 UI1 2"}},
        {par::PositionFeedback, L"8042480000", {"1065 " + Describe(CFdtVariant(50.0f))}},
        {par::KP, L"0a1Bffff", {"1019 UI2 2587"}},
        {par::WriteLock, L"01", {"1128 UI1 1", "1140 UI1 1", "1145 UI1 1"}},
        {par::PositionFeedback, L"80424800", {}},
    };
    for (const auto& [id, data, results] : cases) {
        EXPECT_EQ(Answer(Read(id), ReadResponse(data)), S_OK);
        EXPECT_EQ(model->results, results);
    }
}

TEST_F(Protocol, AReadOfAValueThatTheModelRefusesFails) {
    model->refused = par::WriteLockTrigger;
    EXPECT_EQ(Answer(Read(par::WriteLock), ReadResponse(L"01")), E_FAIL);
    EXPECT_THAT(model->results,
                ElementsAre("1128 UI1 1", "1140 UI1 1", "1145 UI1 1",
                            "1128 Error on parameter ( 1128 ): Error distributing result! ReadRequest Parameter:  "
                            "Index=565, SubIndex=0, BitOffset=0"));
}

TEST_F(Protocol, AConfirmedWriteReportsWhatWasSentUnderEveryNameOfItsAddress) {
    model->SetMember(par::WriteLock, PARINFO_DEVICE_VALUE, {});
    model->SetMember(par::WriteLockTrigger, PARINFO_DEVICE_VALUE, BYTE{7});
    EXPECT_EQ(Answer(Write(par::WriteLockCommand, L"1"), StandardResponse(L"FmsWrite")), S_OK);
    EXPECT_THAT(model->results, ElementsAre("1128 UI1 1", "1140 UI1 1", "1145 UI1 1"));
}

TEST_F(Protocol, AnyOtherAnswerIsReportedAsAFailure) {
    const ProtocolRequest read = Read(par::KP), write = Write(par::KP, 1);
    const auto serviceError =
        ServiceDocument(L"fms:FmsServiceError", L"",
                        L"<fms:CommonErrorType><fms:ErrorInfo errorClass='6' errorCode='7'/></fms:CommonErrorType>");
    const std::string keyed = "Error on parameter ( 1019 ): ";
    const struct {
        const ProtocolRequest& request;
        std::wstring response;
        std::string text;
    } cases[] = {
        {read, ReadResponse(L"123"), keyed + "Could not extract ByteArray!!, ReadRequest"},
        {read, ReadResponse(L"12G4"), keyed + "Could not extract ByteArray!!, ReadRequest"},
        {read, ReadResponse(L""), keyed + "Error distributing result! ReadRequest"},
        {read, StandardResponse(L"FmsWrite"), keyed + "Unknown response type!, ReadRequest"},
        {write, StandardResponse(L"FmsAbort"), keyed + "Unknown response type!, WriteRequest"},
        {write, ReadResponse(L"0001"), keyed + "Unknown response type!, WriteRequest"},
        {write, serviceError, "unexpected response, WriteRequest"},
        {read, TransactionDocument(L"<fdt:CommunicationError tag='T'/>"), "unexpected response, ReadRequest"},
    };
    for (const auto& [request, response, text] : cases) {
        EXPECT_EQ(Answer(request, response), E_FAIL);
        EXPECT_THAT(model->results, ElementsAre("1019 " + text + " Parameter:  Index=550, SubIndex=1, BitOffset=0"));
    }

    for (const std::wstring& unreadable : {std::wstring(L"<FDT"), ServiceDocument(L"fms:FmsReadResponse")}) {
        EXPECT_EQ(Answer(read, unreadable), E_FAIL);
        EXPECT_THAT(model->results, IsEmpty());
    }
}

TEST_F(Protocol, ADirectAnswerGoesOnlyToItsCaller) {
    const auto read = protocol.ParseTransactionResponse(Read(par::KP).key, ReadResponse(L"012C"));
    EXPECT_EQ(Describe(protocol.ExtractParameterValue(read.parameterId, read.data)), "UI2 300");
    EXPECT_EQ(THROWN_BY(protocol.ExtractParameterValue(CFdtVariant(par::Deadzone), read.data)), E_INVALIDARG);
    EXPECT_TRUE(protocol.ParseTransactionResponse(Write(par::KP, 1).key, StandardResponse(L"FmsWrite")).ok);
    EXPECT_FALSE(protocol.ParseTransactionResponse(Write(par::KP, 1).key, StandardResponse(L"FmsAbort")).ok);
    EXPECT_THAT(model->results, IsEmpty());
}

TEST_F(Protocol, AListTakesOneRequestForEachAddress) {
    const CFdtVariant list(L"List");
    model->AddList(list);
    EXPECT_TRUE(FAILED(THROWN_BY(protocol.CreateReadRequests(list, L"R"))));

    for (const ParameterId id : {par::WriteLock, par::FmsTag, par::WriteLockCommand, par::AOOutStatus, par::KP}) {
        model->AddListMember(list, id);
    }
    model->SetMember(par::WriteLock, PARINFO_VALUE, BYTE{1});
    model->SetMember(par::WriteLock, PARINFO_DEVICE_VALUE, {});
    model->SetMember(par::KP, PARINFO_VALUE, USHORT{3});
    model->SetMember(par::KP, PARINFO_DEVICE_VALUE, USHORT{4});
    EXPECT_THAT(OnTheBus(protocol.CreateReadRequests(list, L"R")), ElementsAre("565.0", "619.1", "550.1"));
    EXPECT_THAT(OnTheBus(protocol.CreateWriteRequests(list, L"R", true)), ElementsAre("565.0=01", "-", "550.1=0003"));
    EXPECT_THAT(OnTheBus(protocol.CreateWriteRequests(list, L"R", false)), ElementsAre("565.0=01", "-", "550.1=0004"));
}

TEST_F(Protocol, ConnectAndDisconnectResponsesSayWhyTheyAreNegative) {
    const auto refusal = TransactionDocument(
        L"<fdt:CommunicationError communicationError='abort' tag='T' "
        L"descriptor='No power'/>");
    const auto connected = ServiceDocument(L"ConnectResponse"), disconnected = ServiceDocument(L"DisconnectResponse");
    const struct {
        ConnectionAnswer answer;
        HRESULT result;
        std::wstring errorText;
    } cases[] = {
        {protocol.ParseConnectResponse(connected), S_OK, L""},
        {protocol.ParseConnectResponse(refusal), S_OK, L"Error: No power"},
        {protocol.ParseConnectResponse(disconnected), E_FAIL, L"XML Error!"},
        {protocol.ParseConnectResponse(L"<FDT"), E_FAIL, L"Error loading ConnectResponse Xml Document"},
        {protocol.ParseDisconnectResponse(disconnected, L"R"), S_OK, L""},
        {protocol.ParseDisconnectResponse(disconnected, L"r"), S_OK, L"Error: communicationreference does not match"},
        {protocol.ParseDisconnectResponse(connected, L"R"), E_FAIL, L"Error: invalid DisconnectResponse document"},
    };
    for (const auto& [answer, result, errorText] : cases) {
        EXPECT_EQ(answer.errorText, errorText);
        EXPECT_EQ(answer.result, result);
        EXPECT_EQ(answer.ok, errorText.empty());
        EXPECT_EQ(answer.communicationReference, answer.ok ? L"R" : L"");
    }
}

TEST_F(Protocol, BusInformationSurvivesARoundTrip) {
    const std::pair<ParameterId, CFdtVariant> values[] = {
        {par::FmsNodeId, USHORT{22}}, {par::FmsLinkId, USHORT{4096}}, {par::Device, L"<\">"}, {par::FmsTag, L"A&B"}};
    for (const auto& [id, value] : values) model->SetMember(id, PARINFO_VALUE, value);
    const XmlDocument document = ParameterDocument(protocol.GetBusInformation());
    EXPECT_EQ(GetXmlValueBSTR(document, L"//H1NmaVfd/@fftypes:nodeId"), L"22");

    for (const auto& [id, value] : values) model->SetMember(id, PARINFO_VALUE, Converted(CFdtVariant(1), value.vt));
    protocol.SetBusInformation(document.Get());
    for (const auto& [id, value] : values) EXPECT_EQ(Describe(model->GetValue(id)), Describe(value));
}

TEST_F(Protocol, BusInformationFallsBackOnTheDtmsTagAndIsTakenWholeOrNotAtAll) {
    model->SetMember(par::FmsTag, PARINFO_VALUE, L"");
    model->SetMember(par::Tag, PARINFO_VALUE, L"FV-101");
    std::wstring block = protocol.GetBusInformation();
    EXPECT_EQ(GetXmlValueBSTR(ParameterDocument(block), L"//fftypes:PdTag/@fdt:tag"), L"FV-101");

    model->SetMember(par::FmsNodeId, PARINFO_VALUE, USHORT{30});
    block.replace(block.find(L"devID"), 5, L"other");
    EXPECT_EQ(THROWN_BY(protocol.SetBusInformation(ParameterDocument(block).Get())), E_FAIL);
    EXPECT_EQ(Describe(model->GetValue(par::FmsNodeId)), "UI2 30");

    // No node is an alias of another.
    model->SetMember(par::FmsNodeId, PARINFO_VALUE, USHORT{300});
    const XmlDocument document = ParameterDocument(protocol.GetBusInformation());
    EXPECT_EQ(GetXmlValueBSTR(document, L"//ThisNode/@thisNode"), L"300");
    model->SetMember(par::FmsNodeId, PARINFO_VALUE, USHORT{30});
    EXPECT_TRUE(FAILED(THROWN_BY(protocol.SetBusInformation(document.Get()))));
    EXPECT_EQ(Describe(model->GetValue(par::FmsNodeId)), "UI2 30");
}

// The model's notifications may pump messages, so an earlier read's time-out can come while a later answer's value is
// being reported. It forgets only what no answer since that read was sent has brought, and a value that the model
// refused was not brought.
TEST_F(Protocol, AReadsTimeOutForgetsOnlyWhatNoLaterAnswerBrought) {
    const struct {
        const char* scenario;
        bool refused;        // the model refuses the later answer's 121
        bool timeOutInside;  // the time-out comes while the model is being told of the 121, else after that
        bool thirdInside;    // meanwhile, another read is answered with 122, which the model takes
        const char* deviceValue;
    } cases[] = {
        {"time-out inside the report", false, true, false, "UI2 121"},
        {"time-out after a refusal", true, false, false, "EMPTY"},
        {"time-out after a refusal inside which another answer was taken", true, false, true, "UI2 122"},
    };
    for (const auto& [scenario, refused, timeOutInside, thirdInside, deviceValue] : cases) {
        model->SetMember(par::KP, PARINFO_DEVICE_VALUE, USHORT{120});
        const ProtocolRequest unanswered = Read(par::KP);
        const AnswerLog::Number before = protocol.LastAnswer();
        const auto timeOut = [&] { protocol.HandleMissingResponse(unanswered.key, before); };
        model->refused = refused ? par::KP : par::None;
        model->meanwhile = [&] {
            if (timeOutInside) timeOut();
            if (!thirdInside) return;
            model->refused = par::None;
            EXPECT_EQ(Answer(Read(par::KP), ReadResponse(L"007A")), S_OK) << scenario;
        };
        EXPECT_EQ(Answer(Read(par::KP), ReadResponse(L"0079")), refused ? E_FAIL : S_OK) << scenario;
        if (!timeOutInside) timeOut();
        EXPECT_EQ(Describe(model->GetDeviceValue(par::KP)), deviceValue) << scenario;
    }
}

TEST_F(Protocol, TerminateLetsGoOfTheDtm) {
    protocol.Terminate();
    EXPECT_EQ(THROWN_BY(protocol.CreateConnectRequest()), E_POINTER);
    EXPECT_EQ(model.Reset(), 0UL);
}

}  // namespace
