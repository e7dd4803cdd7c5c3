#include "parameters/PositionerValues.h"
#include "parameters/VarTypeText.h"
#include "support/StreamRecords.h"
#include "support/xml/XmlQuery.h"
#include "tests/parameters/ObservedModel.h"

using namespace testing;

namespace {

using ParameterExchange = ObservedModel;

TEST_F(ParameterExchange, AnImportRestoresAnExportAlsoWhereStringIdsAreShared) {
    const std::pair<ParameterId, CFdtVariant> values[] = {
        {1, L"A&\"B \u03A9"}, {1001, 7}, {1002, 9}, {1121, 3}, {1122, 5}, {1017, 2.5}};
    const auto source = Create<ModelDtm>();
    for (const auto& [id, value] : values) source->StoreValue(id, value);
    const std::wstring text = source->ExportParametersText({.persistentOnly = true});
    EXPECT_THAT(SelectNodes(LoadXmlString(text), L"PARAMETERS/Parameter"), SizeIs(35));

    EXPECT_TRUE(dtm->ImportParametersDocument(text));
    for (const auto& [id, value] : values) {
        EXPECT_TRUE(IsEqualVariant(dtm->GetValue(id), source->GetValue(id))) << id;
        EXPECT_FALSE(Has(id, PARAM_CHANGED));
    }
    EXPECT_FALSE(dtm->ImportParametersDocument(text));
}

TEST_F(ParameterExchange, TheInterfaceExportsChangesAndMarksAnImport) {
    Bstr text;
    ASSERT_EQ(dtm->ExportParameters(text.Receive()), S_OK);
    EXPECT_EQ(static_cast<BSTR>(text), nullptr);
    dtm->StoreValue(par::Tag, L"ABC");
    ASSERT_EQ(dtm->ExportParameters(text.Receive()), S_OK);
    EXPECT_EQ(text.Text(),
              L"<PARAMETERS> \r\n<Parameter \r\n\tid    =\"1\" \r\n\tstr_id=\"Tag\" \r\n\tname  =\"Tag\" \r\n"
              L"\ttype  =\"VT_BSTR\" \r\n\tvalue =\"ABC\" \r\n/> \r\n</PARAMETERS> \r\n");

    const auto other = Create<ModelDtm>();
    EXPECT_EQ(other->ImportParameters(Bstr(L"<PARAMETERS")), E_FAIL);
    EXPECT_EQ(other->ImportParameters(text), S_OK);
    EXPECT_THAT(other->marks, SizeIs(1));
}

TEST_F(ParameterExchange, AChangeDocumentTouchesOnlyWhatItNamesInTheRightType) {
    EXPECT_EQ(dtm->ImportChangeDocument(LR"(<OnParameterChangedDocument><PARAMETERS>
        <Parameter id="1002" str_id="Test Parameter" type="VT_UI2" value="9"/>
        <Parameter id="77" str_id="Parameter KP" type="VT_UI2" value="1"/>
        <Parameter id="1020" str_id="renamed" type="VT_UI2" value="2"/>
        <Parameter id="1021" type="VT_I4" value="3"/>
        <Parameter id="1018" type="VT_UI2" value="many"/>
        </PARAMETERS></OnParameterChangedDocument>)"),
              S_OK);
    const std::pair<ParameterId, const char*> expected[] = {{1001, "UI2 0"}, {1002, "UI2 9"}, {1019, "UI2 1"},
                                                            {1020, "UI2 2"}, {1021, "UI2 0"}, {1018, "UI2 0"}};
    for (const auto& [id, value] : expected) EXPECT_EQ(ValueOf(id), value) << id;

    EXPECT_EQ(dtm->ImportChangeDocument(L"<Other/>"), S_OK);
    EXPECT_EQ(dtm->ImportChangeDocument(L"<Other"), S_FALSE);
}

TEST_F(ParameterExchange, AValueOutOfItsLimitsIsImportedAsItIsAndFlagged) {
    const std::wstring tag(500, L'T');
    const std::wstring text =
        L"<PARAMETERS><Parameter id='1' str_id='Tag' type='VT_BSTR' value='" + tag +
        L"'/><Parameter id='1019' str_id='Parameter KP' type='VT_UI2' value='60000'/></PARAMETERS>";
    const std::function<void()> imports[] = {
        [&] { dtm->ImportParametersDocument(text); },
        [&] { dtm->ImportChangeDocument(L"<OnParameterChangedDocument>" + text + L"</OnParameterChangedDocument>"); }};
    for (const auto& import : imports) {
        dtm->StoreValue(par::KP, 50);
        dtm->StoreValue(par::Tag, L"FV-101");
        import();
        EXPECT_EQ(ValueOf(par::KP), "UI2 60000");
        EXPECT_EQ(TextOf(dtm->GetValue(par::Tag).bstrVal), tag);
        EXPECT_TRUE(Has(par::KP, PARAM_RANGE_ERROR) && Has(par::Tag, PARAM_RANGE_ERROR));
    }

    dtm->ImportParametersDocument(L"<PARAMETERS><Parameter id='1019' type='VT_UI2' value='500'/></PARAMETERS>");
    EXPECT_FALSE(Has(par::KP, PARAM_RANGE_ERROR));
}

TEST_F(ParameterExchange, ProgressComesInStepsAndNotAfterACancel) {
    dtm->ExportParametersText({.progressText = L"Export"});
    EXPECT_THAT(dtm->progress,
                ElementsAre(-1, 1, 6, 11, 16, 21, 26, 31, 36, 41, 46, 51, 56, 61, 66, 71, 76, 81, 86, 91, 96, -1));
    dtm->progress.clear();
    dtm->SetCancelFlag(true);
    dtm->ExportParametersText({.progressText = L"Export"});
    EXPECT_THAT(dtm->progress, ElementsAre(-1, -1));
}

TEST(VarTypeText, NamesTheBaseTypeAndItsModifiers) {
    EXPECT_EQ(VarTypeToText(kByteArray | VT_BYREF), L"VT_UI1 | VT_ARRAY");
    EXPECT_EQ(VarTypeToText(VT_UNKNOWN), L"Unknown (13)");
}

class StoredParameters : public ObservedModel {
protected:
    static std::vector<BYTE> Saved(ModelDtm& model) {
        const auto stream = CreateMemoryStream();
        VARIANT_BOOL done;
        model.SetBlockFormat({.privateProperties = true});
        EXPECT_EQ(model.SaveParameters(stream.Get(), &done), S_OK);
        return ContentOf(stream.Get());
    }

    HRESULT Load(std::span<const BYTE> block, ParameterBlockFormat format = {.privateProperties = true}) {
        VARIANT_BOOL done;
        dtm->SetBlockFormat(format);
        return dtm->LoadParameters(CreateMemoryStream(block).Get(), &done);
    }

    Object<ModelDtm> source = Create<ModelDtm>();
};

TEST_F(StoredParameters, ComeBackWholeOrNotAtAll) {
    source->StoreValue(par::Tag, L"valve");
    source->SetInfo(CFdtVariant(par::KP), CFdtVariant(L"Offset"), CFdtVariant(0.5));
    // The relations and range flags as the DTM's configuration, which comes before any save, leaves them; a load works
    // them out anew.
    source->RecalculateRelations(ValueSource::DataSet);
    for (const ParameterId id : source->ParameterIds()) source->RevalidateParameter(id);
    const std::vector<BYTE> block = Saved(*source.Get());
    EXPECT_THAT(std::vector(block.begin(), block.begin() + 6), ElementsAre(3, 0, 0x23, 0, 0, 0));

    EXPECT_TRUE(FAILED(Load(std::span(block).first(block.size() - 1))));
    EXPECT_EQ(ValueOf(par::Tag), "BSTR VK-6930/8830");
    ASSERT_EQ(Load(block), S_OK);
    EXPECT_EQ(Saved(*dtm.Get()), block);
}

// Whoever saved them decided nothing of what may be edited here: an instance that is still to be set up takes it from
// the table, and one that has been set up keeps what it decided, for its user among others.
TEST_F(StoredParameters, TakeTheirEditabilityFromTheTableOrTheInstanceAndHaveNoDeviceValueYet) {
    source->SetFlag(par::Tag, PARAM_OFFLINE_WRITE, false);
    source->SetFlag(par::TestWord, PARAM_OFFLINE_WRITE, true);
    source->SetFlag(par::KP, PARAM_DEVICE_ERROR, false);
    for (const long state : {dsLOADED, dsCONFIGURED}) {
        SCOPED_TRACE(testing::Message() << "state " << state);
        dtm = Create<ObservedDtm>();
        dtm->state = state;
        dtm->SetFlag(par::Tag, PARAM_OFFLINE_WRITE, false);
        ASSERT_EQ(Load(Saved(*source.Get())), S_OK);
        EXPECT_EQ(Editable(par::Tag), state == dsLOADED);
        EXPECT_FALSE(Editable(par::TestWord));
        EXPECT_TRUE(Has(par::KP, PARAM_DEVICE_ERROR));
    }
}

// Whoever saved them decided neither what this DTM may do with the device nor what its cyclic lists hold. What the
// image says of each value comes back as it was.
TEST_F(StoredParameters, TakeWhatTheDeviceAllowsFromTheTableAndTheirCyclicListsFromTheInstance) {
    const ULONG access[] = {PARAM_DEVICE_READ, PARAM_DEVICE_WRITE, PARAM_TRANSFER};
    for (const ParameterId id : source->ParameterIds())
        for (const ULONG flag : access) source->SetFlag(id, flag, !(source->GetFlags(id) & flag));
    source->SetFlag(par::Deadzone, PARAM_CYCLIC, true);
    source->SetFlag(par::KP, PARAM_VALUE_PENDING, true);
    dtm->SetFlag(par::KI, PARAM_CYCLIC, true);
    ASSERT_EQ(Load(Saved(*source.Get())), S_OK);

    const auto table = Create<ModelDtm>();
    for (const ParameterId id : table->ParameterIds())
        for (const ULONG flag : access)
            EXPECT_EQ(Has(id, flag), (table->GetFlags(id) & flag) != 0) << id << " " << flag;
    EXPECT_FALSE(Has(par::Deadzone, PARAM_CYCLIC));
    EXPECT_TRUE(Has(par::KI, PARAM_CYCLIC));
    EXPECT_TRUE(Has(par::KP, PARAM_VALUE_PENDING));
}

// Whether a parameter applies at present is no image's to say: it is the table's, and then that of the relations on
// the loaded values, which the set-up works out, or an instance that is set up already at once.
TEST_F(StoredParameters, ApplyAsTheTableAndTheRelationsOnTheLoadedValuesSay) {
    const auto table = Create<ModelDtm>();
    const auto registered = [&](ParameterId id) { return table->GetResolvedParameterInfo(id).m_lRegisteredFlags; };
    for (const ParameterId id : source->ParameterIds())
        source->SetFlag(id, PARAM_INVALID, !(registered(id) & PARAM_INVALID));
    const struct {
        BlockMode mode;       // stored
        ControlMode control;  // the loading instance's own, since no image holds it
    } cases[] = {{BlockMode::OutOfService, ControlMode::Position},
                 {BlockMode::OutOfService, ControlMode::Discrete},
                 {BlockMode::Auto, ControlMode::Position},
                 {BlockMode::Auto, ControlMode::Discrete}};
    for (const long state : {dsLOADED, dsCONFIGURED})
        for (const auto& [mode, control] : cases) {
            SCOPED_TRACE(testing::Message()
                         << "state " << state << ", mode " << int(mode) << ", control mode " << int(control));
            source->SetMember(par::TransducerActualMode, PARINFO_VALUE, mode);
            dtm = Create<ObservedDtm>();
            dtm->state = state;
            dtm->SetMember(par::ControlMode, PARINFO_VALUE, control);
            ASSERT_EQ(Load(Saved(*source.Get())), S_OK);

            const bool worked = state == dsCONFIGURED;
            for (const ParameterId id : dtm->ParameterIds()) {
                bool invalid = registered(id) & PARAM_INVALID;
                if (worked && id == par::ControlModeButton) invalid = mode != BlockMode::OutOfService;
                if (worked && id == par::DiscreteWriteButton) invalid = control == ControlMode::Position;
                EXPECT_EQ(Has(id, PARAM_INVALID), invalid) << id;
            }
        }
}

TEST_F(StoredParameters, LegacyValuesAndUnknownIdsAreSkipped) {
    const auto stream = CreateMemoryStream();
    const CFdtVariant items[] = {2, 4711ul, 1, 0, 0, 0, 0x71ul, par::KP, USHORT{8}, 0, 0, 0, 0x71ul};
    for (const CFdtVariant& item : items) WriteVariantRecord(stream.Get(), item);
    ASSERT_EQ(Load(ContentOf(stream.Get()), {.legacyRecords = true}), S_OK);
    EXPECT_EQ(ValueOf(par::KP), "UI2 8");
    EXPECT_FALSE(dtm->HasParameter(4711));
}

}  // namespace
