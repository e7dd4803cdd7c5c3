#include "communication/connection/MyConnection.h"
#include "parameters/ParameterIds.h"
#include "platform/SafeArray.h"
#include "platform/Scope.h"
#include "support/PackedRecords.h"
#include "tests/communication/ClientFixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Listener : public ComObject, public Dual<IqvFDTGenericCommServiceEvents> {
public:
    using Interfaces = InterfaceTable<IqvFDTGenericCommServiceEvents>;

    std::vector<std::wstring> told;
    CFdtVariant lastResult;

    STDMETHODIMP OnGenericResponse(BSTR requestId, VARIANT, VARIANT result) noexcept override {
        lastResult = result;
        told.push_back(TextOf(requestId));
        return S_OK;
    }
};

// The parameter is the channel's latency: none for answers inside the call.
class Connection : public ClientFixture, public testing::WithParamInterface<std::optional<DWORD>> {
protected:
    const CFdtVariant gains{L"gains"};
    const Object<Listener> listener = Create<Listener>();
    CFdtVariant cookie;

    void SetUp() override {
        ClientFixture::SetUp();
        channel->latencyMs = GetParam();
        channel->device.TakeOutOfService();
        dtm->AddList(gains);
        for (const ParameterId id : {par::KP, par::KI, par::KD}) dtm->AddListMember(gains, id);
    }

    std::string Value(ParameterId id) { return Describe(dtm->GetValue(id)); }

    ULONG Flags(ParameterId id) {
        CFdtVariant flags;
        dtm->GetInfo(CFdtVariant(id), CFdtVariant(PARINFO_FLAGS), flags.Receive());
        return flags.ulVal;
    }

    // Runs the action when the channel gets that request.
    void At(std::string request, std::function<void()> action) {
        channel->faultOf = [=](const BusRequest& seen) {
            if (seen.Text().starts_with(request)) action();
            return BusFault::None;
        };
    }

    void Listen() { ASSERT_EQ(client.Advise(listener->ControllingUnknown(), cookie.Receive(), &ok), S_OK); }
    void Update(const wchar_t* id) { ASSERT_EQ(client.UpdateParameterListAsync(cookie, Bstr(id), gains, &ok), S_OK); }
    bool Told(size_t times) {
        return Eventually([&] { return listener->told.size() == times; });
    }
};

INSTANTIATE_TEST_SUITE_P(Answers, Connection, testing::Values(std::nullopt, 5),
                         [](const auto& info) { return info.param ? "Later" : "InsideTheCall"; });

TEST_P(Connection, EveryFailedWayOnlineEndsOfflineWithoutAConnection) {
    using enum BusFault;
    const std::pair<const char*, BusFault> cases[] = {
        {"connect", CommunicationError}, {"connect", Rubbish},
        {"connect", Mismatched},         {"connect", Abort},
        {"initiate", ServiceError},      {"initiate", CommunicationError},
        {"initiate", Declined},          {"initiate", Rubbish},
        {"initiate", Mismatched},        {"initiate", Abort},
    };
    for (const auto& [request, fault] : cases) {
        SCOPED_TRACE(request + std::to_string(static_cast<int>(fault)));
        channel->FailNext(request, fault);
        EXPECT_FALSE(GoOnline());
        EXPECT_EQ(dtm->state, dsCOMMUNICATIONSET);
        EXPECT_EQ(Connections(), 0);
        EXPECT_FALSE(channel->Connected());
    }
    EXPECT_TRUE(GoOnline());
}

TEST_P(Connection, TheInitiateCarriesTheDataSetsAddress) {
    dtm->SetParameterValue(CFdtVariant(par::FmsNodeId), CFdtVariant(247));
    dtm->SetParameterValue(CFdtVariant(par::FmsTag), CFdtVariant(L"A&B"));
    std::wstring initiate;
    At("initiate", [&] { initiate = channel->log.back().document; });
    ASSERT_TRUE(GoOnline());
    EXPECT_THAT(ToAnsi(initiate), testing::AllOf(HasSubstr("nodeId=\"247\""), HasSubstr("fdt:tag=\"A&amp;B\"")));

    ASSERT_EQ(GoOffline(), S_OK);
    channel->log.clear();
    dtm->SetParameterValue(CFdtVariant(par::FmsConnectOption), CFdtVariant(L"no such option"));
    EXPECT_FALSE(GoOnline());
    EXPECT_EQ(dtm->state, dsCOMMUNICATIONSET);
    EXPECT_THAT(channel->Traffic(), ElementsAre("connect", "abort"));
}

TEST_P(Connection, ADeclinedConnectLeavesNothingInTheWayOfTheNext) {
    for (int i = 0; i < 2; ++i) channel->FailNext("connect", BusFault::Declined);
    EXPECT_FALSE(GoOnline());
    ASSERT_TRUE(GoOnline());
    EXPECT_EQ(Connections(), 1);
    EXPECT_EQ(client.ReadParameterSync(CFdtVariant(par::KP), &ok), S_OK);
}

// A farewell that the channel never answers, or answers with what makes no sense, ends with an abort.
TEST_P(Connection, GoesOfflineWhateverBecomesOfTheFarewell) {
    using enum BusFault;
    using Traffic = std::vector<std::string>;
    const Traffic disconnected{"fmsAbort", "disconnect"}, aborted{"fmsAbort", "disconnect", "abort"};
    const std::tuple<const char*, BusFault, Traffic> cases[] = {
        {"fmsAbort", ServiceError, disconnected},
        {"fmsAbort", Abort, {"fmsAbort", "abort"}},
        {"disconnect", CommunicationError, disconnected},
        {"disconnect", Rubbish, aborted},
        {"disconnect", Mismatched, aborted},
        {"disconnect", Abort, aborted},
        {"disconnect", Silence, aborted},
    };
    for (const auto& [request, fault, traffic] : cases) {
        SCOPED_TRACE(request + std::to_string(static_cast<int>(fault)));
        ASSERT_TRUE(GoOnline());
        channel->FailNext(request, fault);
        EXPECT_EQ(GoOffline(), S_OK);
        EXPECT_EQ(dtm->state, dsCOMMUNICATIONSET);
        EXPECT_EQ(Connections(), 0);
        EXPECT_EQ(channel->Traffic(), traffic);
        if (traffic == aborted) {
            EXPECT_FALSE(channel->Connected());
        }
    }
}

TEST_P(Connection, AfterADeclinedDisconnectTheLinkEitherWorksOrIsGone) {
    ASSERT_TRUE(GoOnline());
    channel->FailNext("disconnect", BusFault::Declined);
    EXPECT_EQ(GoOffline(), E_FAIL);
    EXPECT_EQ(client.ReadParameterSync(CFdtVariant(par::KP), &ok), S_OK);

    channel->FailNext("disconnect", BusFault::Declined);
    channel->FailNext("initiate", BusFault::ServiceError);
    EXPECT_EQ(GoOffline(), S_OK);
    EXPECT_EQ(dtm->state, dsCOMMUNICATIONSET);
    EXPECT_EQ(Connections(), 0);
    EXPECT_FALSE(channel->Connected());
}

TEST_P(Connection, ANewChannelTakesOverFromTheOld) {
    ASSERT_TRUE(GoOnline());
    const auto stale = ClientFixture::Connection<IqvFdtSyncCommunicationClient>();
    const auto other = Create<FFH1Channel>();
    ASSERT_EQ(client.AttachChannel(other->ControllingUnknown()), S_OK);
    EXPECT_FALSE(channel->Connected());
    EXPECT_EQ(stale->ReadParameterSync(CFdtVariant(par::KP), &ok), E_FAIL);

    ASSERT_TRUE(GoOnline());
    EXPECT_EQ(client.ReadParameterSync(CFdtVariant(par::KP), &ok), S_OK);
    EXPECT_THAT(other->Traffic(), ElementsAre("connect", "initiate", "read 550.1"));
}

TEST_P(Connection, OnlyAConfirmedWriteSucceeds) {
    using enum BusFault;
    const std::pair<BusFault, HRESULT> cases[] = {
        {None, S_OK},      {Doubled, S_OK},      {ServiceError, E_FAIL}, {CommunicationError, E_FAIL},
        {Rubbish, E_FAIL}, {Mismatched, E_FAIL}, {Abort, E_FAIL},
    };
    const CFdtVariant id(par::KP), value(USHORT{120});
    for (const auto& [fault, expected] : cases) {
        for (const bool direct : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(fault)) + (direct ? " direct" : ""));
            if (dtm->state != dsONLINE) {
                ASSERT_TRUE(GoOnline());
            }
            channel->FailNext("write 550.1=0078", fault);
            EXPECT_EQ(direct ? client.WriteParameterDirect(id, value) : client.WriteParameterSync(id, value, &ok),
                      expected);
        }
    }
}

TEST_P(Connection, AnAnswerAfterTheTimeOutCountsForNothing) {
    ASSERT_TRUE(GoOnline());
    channel->device.Set({550, 1}, "0123");
    bool late = false;
    channel->FailNext("read", BusFault::Late, [&] { late = true; });
    EXPECT_EQ(client.ReadParameterSync(CFdtVariant(par::KP), &ok), E_ABORT);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(Eventually([&] { return late; }));
    EXPECT_TRUE(Flags(par::KP) & PARAM_DEVICE_ERROR);
}

TEST_P(Connection, AnUnansweredRequestThatNobodyWaitsForFailsAfterItsTime) {
    ASSERT_TRUE(GoOnline());
    channel->device.Set({550, 1}, "0123");
    bool late = false;
    const CFdtVariant id(par::KP);
    ASSERT_EQ(client.ReadParameterSync(id, &ok), S_OK);
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "write" : "read");
        dtm->traces.clear();
        late = false;
        const std::string before = Describe(dtm->GetDeviceValue(par::KP));
        channel->FailNext(write ? "write" : "read", BusFault::Late, [&] { late = true; });
        const ULONGLONG start = GetTickCount64();
        ASSERT_EQ(write ? client.WriteParameter(id, CFdtVariant(USHORT{120}), &ok) : client.ReadParameter(id, &ok),
                  S_OK);

        ASSERT_TRUE(Eventually([&] { return !dtm->traces.empty(); }, 10000));
        EXPECT_GE(GetTickCount64() - start, 4900u);
        EXPECT_THAT(dtm->traces, ElementsAre(AllOf(HasSubstr(L"No response from the device"),
                                                   HasSubstr(write ? L"WriteRequest" : L"ReadRequest"),
                                                   HasSubstr(L"Index=550, SubIndex=1"))));
        // The answer that comes after all finds nothing to answer. What an earlier read gave no longer passes for the
        // device's value, while a write leaves it as it was.
        ASSERT_TRUE(Eventually([&] { return late; }));
        EXPECT_EQ(Describe(dtm->GetDeviceValue(par::KP)), write ? before : "EMPTY");
        EXPECT_TRUE(Flags(par::KP) & PARAM_DEVICE_ERROR);
    }
}

// However it was sent, a read that goes unanswered leaves nothing of what its answer would have brought standing as the
// device's value; a direct read, whose answer passes the model by, leaves the model alone.
TEST_P(Connection, AReadThatGoesUnansweredForgetsWhatItWouldHaveBroughtHoweverItWasSent) {
    ASSERT_TRUE(GoOnline());
    Listen();
    channel->device.Set({550, 1}, "0123");
    const CFdtVariant id(par::KP);
    const struct {
        const char* name;
        std::function<void()> read;
        const char* leaves;
    } ways[] = {
        {"posted", [&] { EXPECT_EQ(client.ReadParameter(id, &ok), S_OK); }, "EMPTY"},
        {"waited for", [&] { EXPECT_EQ(client.ReadParameterSync(id, &ok), E_ABORT); }, "EMPTY"},
        {"in a list", [&] { EXPECT_EQ(client.ReadParameterList(gains, VARIANT_FALSE, &ok), S_FALSE); }, "EMPTY"},
        {"queued", [&] { Update(L"queued"); }, "EMPTY"},
        {"direct", [&] { EXPECT_TRUE(FAILED(client.ReadParameterDirect(id, CFdtVariant().Receive()))); }, "UI2 291"},
    };
    for (const auto& [name, read, leaves] : ways) {
        SCOPED_TRACE(name);
        ASSERT_EQ(client.ReadParameterSync(id, &ok), S_OK);
        ASSERT_EQ(Describe(dtm->GetDeviceValue(par::KP)), "UI2 291");
        bool late = false;
        channel->FailNext("read 550.1", BusFault::Late, [&] { late = true; });
        read();
        ASSERT_TRUE(Eventually([&] { return late; }, 10000));
        EXPECT_EQ(Describe(dtm->GetDeviceValue(par::KP)), leaves);
    }
}

TEST_P(Connection, NestedRequestsKeepTheirOwnResults) {
    ASSERT_TRUE(GoOnline());
    HRESULT inner = E_PENDING;
    channel->tamper = [&](const BusRequest& request, std::wstring& answer) {
        if (request.kind != BusRequest::Write) return;
        answer = answers::ServiceError(request.reference);
        VARIANT_BOOL read = VARIANT_FALSE;
        inner = client.ReadParameterSync(CFdtVariant(par::KI), &read);
    };
    EXPECT_EQ(client.WriteParameterSync(CFdtVariant(par::KP), CFdtVariant(7), &ok), E_FAIL);
    EXPECT_EQ(inner, S_OK);
}

TEST_P(Connection, ADirectReadPassesTheModelByAndAPostedOneReachesIt) {
    ASSERT_TRUE(GoOnline());
    channel->device.Set({550, 1}, "0123");
    CFdtVariant value;
    ASSERT_EQ(client.ReadParameterDirect(CFdtVariant(par::KP), value.Receive()), S_OK);
    EXPECT_EQ(Describe(value), "UI2 291");
    EXPECT_TRUE(Flags(par::KP) & PARAM_DEVICE_ERROR);

    ASSERT_EQ(client.ReadParameter(CFdtVariant(par::KP), &ok), S_OK);
    EXPECT_TRUE(Eventually([&] { return Describe(dtm->GetDeviceValue(par::KP)) == "UI2 291"; }));
    channel->FailNext("write", BusFault::Declined);
    EXPECT_EQ(client.WriteParameter(CFdtVariant(par::KP), value, &ok), E_FAIL);
}

TEST_P(Connection, AListReadAppliesWhatWasReadAndNothingElse) {
    ASSERT_TRUE(GoOnline());
    ASSERT_EQ(client.ReadParameterSync(CFdtVariant(par::KI), &ok), S_OK);  // stale by the time of the list read
    dtm->SetParameterValue(CFdtVariant(par::KI), CFdtVariant(77));
    channel->device.Set({550, 1}, "0123");
    channel->tamper = [](const BusRequest& request, std::wstring& answer) {
        if (request.Text() == "read 550.2") answer = answers::Data(request.reference, "00");  // too short for a value
    };
    const std::string before = Value(par::KP);
    ASSERT_EQ(client.ReadParameterList(gains, VARIANT_FALSE, &ok), S_OK);
    EXPECT_EQ(Value(par::KP), before);

    dtm->events.clear();
    ASSERT_EQ(client.ReadParameterList(gains, VARIANT_TRUE, &ok), S_OK);
    EXPECT_EQ(Value(par::KP), "UI2 291");
    EXPECT_TRUE(Flags(par::KP) & PARAM_CHANGED);
    EXPECT_EQ(Value(par::KI), "UI2 77");

    std::vector<int> progress;
    for (const auto& [id, data] : dtm->events) {
        if (SProgressEvent event; id == DTMEVT_PROGRESS && event.Unpack(data))
            progress.push_back(event.running ? event.percent : -1);
    }
    EXPECT_THAT(progress, ElementsAre(0, 33, 66, -1));
}

TEST_P(Connection, AfterAFailureAListReadGoesOnAndAListWriteStops) {
    ASSERT_TRUE(GoOnline());
    channel->FailNext("read 550.2", BusFault::ServiceError);
    channel->FailNext("write 550.2", BusFault::ServiceError);
    EXPECT_EQ(client.ReadParameterList(gains, VARIANT_TRUE, &ok), S_FALSE);
    EXPECT_EQ(client.WriteParameterList(gains, VARIANT_TRUE, &ok), S_FALSE);
    EXPECT_EQ(channel->Traffic("read").size(), 3u);
    EXPECT_EQ(channel->Traffic("write").size(), 2u);
}

TEST_P(Connection, AListTransferThatTheLinkLeavesHalfwayFails) {
    for (const char* first : {"read 550.1", "write 550.1"}) {
        SCOPED_TRACE(first);
        ASSERT_TRUE(GoOnline());
        channel->onAnswered = [&](const BusRequest& request) {
            if (request.Text().starts_with(first)) channel->AbortLink();
        };
        const HRESULT result = std::string_view(first).starts_with("read")
                                   ? client.ReadParameterList(gains, VARIANT_TRUE, &ok)
                                   : client.WriteParameterList(gains, VARIANT_TRUE, &ok);
        EXPECT_EQ(result, S_FALSE);
        EXPECT_FALSE(ok);
        EXPECT_THAT(channel->Traffic(), ElementsAre(testing::StartsWith(first), "abort"));
        EXPECT_EQ(dtm->state, dsCOMMUNICATIONSET);
    }
}

TEST_P(Connection, ATransferIsCancelledByItsName) {
    ASSERT_TRUE(GoOnline());
    VARIANT_BOOL found = VARIANT_FALSE;
    At("read 550.2", [&] {
        EXPECT_EQ(client.CancelTransfer(Bstr(L"other"), &found), S_FALSE);
        EXPECT_EQ(client.CancelTransfer(Bstr(L"mine"), &found), S_OK);
    });
    EXPECT_EQ(client.ReadParameterList(gains, Bstr(L"mine"), VARIANT_TRUE, &ok), E_ABORT);
    EXPECT_THAT(channel->Traffic(), ElementsAre("read 550.1", "read 550.2"));
    EXPECT_EQ(client.CancelTransfer(Bstr(L"mine"), &found), S_FALSE);
}

TEST_P(Connection, QueuedUpdatesGoOneAtATimeAndAlwaysTellTheirListener) {
    ASSERT_TRUE(GoOnline());
    Listen();
    channel->FailNext("read 550.2", BusFault::Declined);
    channel->FailNext("read 550.2", BusFault::Silence);
    Update(L"declined");
    Update(L"silent");
    Update(L"plain");
    ASSERT_TRUE(Told(3));
    EXPECT_THAT(listener->told, ElementsAre(L"declined", L"silent", L"plain"));
    EXPECT_THAT(channel->Traffic(), ElementsAre("read 550.1", "read 550.2", "read 550.1", "read 550.2", "read 550.3",
                                                "read 550.1", "read 550.2", "read 550.3"));

    channel->FailNext("read 550.1", BusFault::Silence);
    Update(L"under way");
    Update(L"waiting");
    channel->AbortLink();
    EXPECT_EQ(listener->told.size(), 5u);
}

using Client = ClientFixture;

TEST_F(Client, ADeviceThatNeverAnswersIsGivenUpAfterAMinute) {
    channel->lateMs = 30000;
    channel->FailNext("connect", BusFault::Late);
    channel->FailNext("initiate", BusFault::Silence);
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(GoOnline(80000));
    EXPECT_GE(GetTickCount64() - start, 59000u);
    EXPECT_EQ(dtm->state, dsCOMMUNICATIONSET);
    EXPECT_EQ(Connections(), 0);
}

// Whoever the device's answer to the Initiate reaches finds the link as it is.
TEST_F(Client, TheLinkIsUpBeforeADeviceThatAnswersInsideTheCallIsAsked) {
    channel->latencyMs.reset();
    const auto saysConnected = [&] {
        Bstr connectionId, protocolId;
        VARIANT_BOOL up = VARIANT_FALSE;
        ThrowIfFailed(
            Connection<IqvFDTConnectionObject>()->GetConnectionInfo(connectionId.Receive(), protocolId.Receive(), &up));
        return up != VARIANT_FALSE;
    };
    const CFdtVariant gains{L"gains"};
    dtm->AddList(gains);
    dtm->AddListMember(gains, par::KP);
    bool upWhenOnline = false;
    HRESULT read = E_PENDING;
    dtm->onOnline = [&] {
        upWhenOnline = saysConnected();
        VARIANT_BOOL done = VARIANT_FALSE;
        read = client.ReadParameterList(gains, VARIANT_FALSE, &done);
    };
    ASSERT_TRUE(GoOnline());
    EXPECT_TRUE(upWhenOnline);
    EXPECT_EQ(read, S_OK);
    ASSERT_EQ(GoOffline(), S_OK);

    // A device that refuses leaves no link up behind the DTM's back.
    Bstr id;
    ASSERT_EQ(client.CreateConnection(Bstr(kFFH1BusCategory), id.Receive()), S_OK);
    const auto refused = Connection<IqvFDTConnectionObject>();
    channel->FailNext("initiate", BusFault::ServiceError);
    EXPECT_FALSE(GoOnline());
    Bstr connectionId, protocolId;
    VARIANT_BOOL up = VARIANT_TRUE;
    ASSERT_EQ(refused->GetConnectionInfo(connectionId.Receive(), protocolId.Receive(), &up), S_OK);
    EXPECT_FALSE(up);
}

TEST_F(Client, RefusesWhatItCannotRoute) {
    CFdtVariant value;
    EXPECT_EQ(client.GoOnline(&ok), E_FAIL);
    EXPECT_EQ(client.ReadParameter(CFdtVariant(par::KP), &ok), E_UNEXPECTED);
    EXPECT_EQ(client.ReadParameterDirect(CFdtVariant(par::KP), value.Receive()), E_FAIL);
    ASSERT_TRUE(GoOnline());
    EXPECT_EQ(client.ReadParameter(CFdtVariant(par::Tag), &ok), E_FAIL);
    EXPECT_EQ(client.Subscribe(Bstr(kFFH1BusCategory), CFdtVariant(par::KP)), E_FAIL);
    EXPECT_EQ(Connection<IFdtCommunicationEvents>()->OnAbort(Bstr(L"another link")), E_FAIL);
    EXPECT_EQ(dtm->state, dsONLINE);
    EXPECT_THAT(channel->Traffic(), IsEmpty());
}

TEST_F(Client, ManagesItsConnections) {
    ASSERT_TRUE(GoOnline());
    Bstr spare;
    EXPECT_EQ(client.CreateConnection(Bstr(L"another bus"), spare.Receive()), E_FAIL);
    ASSERT_EQ(client.CreateConnection(Bstr(L"036d1691-387b-11d4-86e1-00e0987270b9"), spare.Receive()), S_OK);

    CFdtVariant all, connected;
    client.GetConnectionIdsForProtocol(Bstr(kFFH1BusCategory), all.Receive());
    client.GetConnectedConnectionIds(connected.Receive());
    ASSERT_EQ(VariantsOf(all).size(), 2u);
    ASSERT_EQ(VariantsOf(connected).size(), 1u);
    ComPtr<IUnknown> connection;
    EXPECT_EQ(client.GetConnectionByIndex(2, &connection), DISP_E_OVERFLOW);
    EXPECT_EQ(client.GetConnectionById(spare, &connection), S_OK);
    EXPECT_FALSE(Query<IFdtCommunicationEvents2>(connection));

    EXPECT_EQ(client.CloseConnection(spare), S_OK);
    EXPECT_EQ(dtm->state, dsONLINE);
    EXPECT_EQ(client.CloseConnection(VariantsOf(connected)[0].bstrVal), S_OK);
    EXPECT_EQ(dtm->state, dsCOMMUNICATIONSET);
    EXPECT_EQ(client.GetConnectedConnectionIds(connected.Receive()), S_FALSE);
}

// A connection whose protocol has one generic request: it reads the given parameter, and its result is the value.
class GenericConnection : public CMyConnection {
    class Protocol : public CqvFDT_FFH1ProtocolImpl {
    public:
        explicit Protocol(const std::wstring& fmsReference) : m_fmsReference(fmsReference) {}

        ProtocolRequest CreateGenericRequest(const VARIANT&, const VARIANT& id, const std::wstring&) override {
            return CreateReadRequest(id, m_fmsReference);
        }
        CFdtVariant HandleGenericResponse(const VARIANT& key, const std::wstring& xml, const std::wstring&) override {
            const TransactionAnswer answer = ParseTransactionResponse(key, xml);
            return ExtractParameterValue(answer.parameterId, answer.data);
        }

    private:
        const std::wstring& m_fmsReference;
    };

    std::unique_ptr<CqvFDT_BaseProtocolImpl> CreateProtocol() const override {
        return std::make_unique<Protocol>(fmsReference);
    }

public:
    std::wstring fmsReference;
};

TEST_F(Client, GenericRequestsWorkForAProtocolThatHasThem) {
    const auto connection = Create<GenericConnection>();
    const ScopeExit terminate([&] { connection->Terminate(); });
    channel->latencyMs.reset();
    ASSERT_EQ(connection->Initialize(Bstr(kFFH1BusCategory), dtm->ControllingUnknown(), channel->ControllingUnknown(),
                                     nullptr, Bstr().Receive()),
              S_OK);
    ASSERT_EQ(connection->ConnectChannel(MakeArray(VT_VARIANT, 0), &ok), S_OK);
    const CFdtVariant id(par::KP), request(L"read");
    ASSERT_EQ(connection->ReadParameterSync(id, &ok), S_OK);
    connection->fmsReference = channel->log.back().reference;

    CFdtVariant result, cookie;
    EXPECT_EQ(connection->GenericRequestSync(nullptr, request, id, result.Receive(), &ok), S_OK);
    EXPECT_EQ(Describe(result), "UI2 50");
    channel->FailNext("read", BusFault::ServiceError);
    EXPECT_EQ(connection->GenericRequestSync(nullptr, request, id, result.Receive(), &ok), S_FALSE);

    const auto listener = Create<Listener>();
    ASSERT_EQ(connection->Advise(listener->ControllingUnknown(), cookie.Receive(), &ok), S_OK);
    EXPECT_EQ(connection->GenericRequest(nullptr, cookie, Bstr(L"queued"), request, id, &ok), S_OK);
    EXPECT_THAT(listener->told, ElementsAre(L"queued"));
    EXPECT_EQ(Describe(listener->lastResult), "UI2 50");
    EXPECT_EQ(connection->Unadvise(cookie, &ok), S_OK);
    EXPECT_EQ(connection->GenericRequest(nullptr, cookie, Bstr(L"unheard"), request, id, &ok), S_FALSE);
}

TEST_F(Client, InformationIsANumberAsAnArrayOfOneOrElseTheProtocols) {
    CFdtVariant answer;
    ASSERT_EQ(client.QueryInfo(CFdtVariant(2), CFdtVariant(ULONG{258}), answer.Receive()), S_OK);
    ASSERT_EQ(ElementsOf<const ULONG>(answer, VT_UI4).size(), 1u);
    EXPECT_EQ(ElementsOf<const ULONG>(answer, VT_UI4).front(), 258u);
    EXPECT_EQ(client.QueryInfo(CFdtVariant(1), CFdtVariant(LONG{258}), answer.Receive()), E_INVALIDARG);
    EXPECT_EQ(client.QueryInfo(CFdtVariant(3), CFdtVariant(ULONG{258}), answer.Receive()), E_INVALIDARG);
}

TEST_F(Client, NamesTheBusCategoryOnlyToAnFdt121Frame) {
    Bstr document;
    ASSERT_EQ(client.GetBusInformation(document.Receive(), &ok), S_OK);
    EXPECT_TRUE(document.Text().starts_with(L"<BusInformation fdt:busCategory=\"036D1691-"));
    dtm->fdt121 = false;
    ASSERT_EQ(client.GetBusInformation(document.Receive(), &ok), S_OK);
    EXPECT_TRUE(document.Text().starts_with(L"<BusInformation>"));
}

}  // namespace
