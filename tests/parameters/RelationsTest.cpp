#include "parameters/PositionerValues.h"
#include "tests/parameters/ObservedModel.h"

using namespace testing;

namespace {

class EngineOrder : public Test {
protected:
    HRESULT Raise(RelationKind kind, ParameterId target) {
        return engine.Raise({{kind, target}, 1, ValueSource::DataSet});
    }

    std::vector<std::pair<int, ParameterId>> applied;
    RelationEngine engine{[this](const Relation& relation) {
        applied.emplace_back(relation.kind, relation.target);
        if (relation.kind == RELATION_VALUE) {
            const RelationEngine::UpdateBracket nested(engine);
            Raise(RELATION_READ_DEVICE, 99);
        }
        return E_FAIL;
    }};
};

TEST_F(EngineOrder, TheOutermostBracketAppliesEachPairOnceByKind) {
    {
        const RelationEngine::UpdateBracket outer(engine);
        {
            const RelationEngine::UpdateBracket inner(engine);
            for (const auto& [kind, target] : ParseRelations(L"relation(13,1,14,1,10,7,10,8,3,1,3,1,5,1,2,1,3,2)")) {
                EXPECT_EQ(Raise(kind, target), S_OK);
            }
        }
        EXPECT_THAT(applied, IsEmpty());
    }
    EXPECT_THAT(applied, ElementsAre(Pair(2, 1), Pair(3, 1), Pair(3, 2), Pair(5, 1), Pair(1, 99), Pair(10, 7),
                                     Pair(14, 1), Pair(13, 1)));
    EXPECT_EQ(Raise(RELATION_EDITABLE, 1), E_FAIL);
}

TEST(Expression, EachPartEndsAtItsParenthesis) {
    for (const wchar_t* empty : {L"", L"relation()", L"relation(5)", L"relation(0,1,15,1)"})
        EXPECT_THAT(ParseRelations(empty), IsEmpty());
    const wchar_t* both = L"update(7, 8) relation(2,1013,3";
    EXPECT_THAT(ParseUpdates(both), ElementsAre(7, 8));
    EXPECT_EQ(BuildRelationText(ParseRelations(both)), L"relation(2,1013)");
}

class RelationKinds : public ObservedModel {
protected:
    void Relate(ParameterId source, const wchar_t* expression) {
        dtm->SetMember(source, PARINFO_EXPRESSION, expression);
    }
};

TEST_F(RelationKinds, SettingsFollowTheValueThatChanged) {
    dtm->StoreValue(par::KP, 100);
    Relate(par::KI, L"relation(6,1019,7,1019,8,1021,12,1019,13,1019,14,1019,10,0,11,1019)");
    ASSERT_EQ(Arrives(par::KI, 50), S_OK);

    const ParInfo target = dtm->GetResolvedParameterInfo(par::KP);
    EXPECT_EQ(Describe(MakeVariantArray({target.m_vDefault, target.m_vMax, dtm->GetMember(par::KD, PARINFO_MINIMUM)})),
              "[UI2 50, UI2 50, UI2 50]");
    EXPECT_TRUE(target.Has(PARAM_RANGE_ERROR));
    for (const wchar_t* name : {L"UnitScaling", L"Multiplier", L"Offset"}) {
        CFdtVariant factor;
        dtm->GetInfo(CFdtVariant(par::KP), CFdtVariant(name), factor.Receive());
        EXPECT_EQ(Describe(factor), "UI2 50");
    }
    EXPECT_THAT(dtm->Sent(AXN_DEVICE_VALUE_CHANGED), Contains("[UI4 1019, UI2 50]"));
    EXPECT_THAT(dtm->Sent(AXN_UPDATE_TITLES), ElementsAre("UI4 0"));
    EXPECT_THAT(dtm->Sent(AXN_UPDATE_TEXTS), ElementsAre("UI4 1019"));
}

TEST_F(RelationKinds, AFailingPairIsReportedAndTheOthersStillRun) {
    dtm->SetMember(par::KP, PARINFO_UNIT, L"%");
    Relate(par::KI, L"relation(9,1019,4,1025,11,1)");
    EXPECT_EQ(Arrives(par::KI, 1), E_INVALIDARG);
    EXPECT_EQ(Describe(dtm->GetMember(par::KP, PARINFO_UNIT)), "BSTR %");
    EXPECT_THAT(dtm->Sent(AXN_UPDATE_TEXTS), SizeIs(1));

    dtm->relatedEnumeration = MakeTextArray(std::vector<std::wstring>{L"0x10;\u03A9"});
    Relate(par::Tag, L"relation(9,1019,4,1025)");
    dtm->StoreValue(par::Tag, L"bar");
    EXPECT_EQ(Describe(dtm->GetMember(par::KP, PARINFO_UNIT)), "BSTR bar");
    EXPECT_EQ(TextOf(TextsOf(dtm->GetMember(par::CurveType, PARINFO_ENUMERATION))[0]), L"0x10;\u03A9");
    EXPECT_TRUE(Has(par::CurveType, PARAM_RANGE_ERROR));
    EXPECT_THAT(dtm->Sent(AXN_ENUMERATION_CHANGED), SizeIs(1));
}

TEST_F(RelationKinds, TheDeviceIsReadOnlyOnlineAndNeverInARecalculation) {
    Relate(par::KI, L"relation(1,1019) update(1001,1006)");
    dtm->StoreValue(par::KI, 1);
    dtm->state = dsONLINE;
    dtm->RecalculateRelations(ValueSource::DataSet);
    EXPECT_THAT(dtm->requests, IsEmpty());
    dtm->StoreValue(par::KI, 2);
    EXPECT_THAT(dtm->requests, ElementsAre("await UI4 1001", "await UI4 1006", "read UI4 1019"));
}

class TranslatingDtm : public ModelDtm, public Dual<IqvFdtTranslation> {
public:
    using Interfaces = InterfaceTable<ModelDtm::Interfaces, IqvFdtTranslation>;

    STDMETHODIMP GetText(BSTR path, BSTR* text, VARIANT_BOOL* found) noexcept override {
        *found = ToVariantBool(
            TextOf(path) == LR"(localization/DTM/EnumerationList/Enumeration[@id="1006"]/EnumerationEntry[@id="8"])");
        *text = Bstr(*found ? L"Hand" : L"").Detach();
        return S_OK;
    }
    STDMETHODIMP GetLanguageCount(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetLanguageId(long, long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetLanguage(long, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP LoadTranslation(BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP HasText(BSTR, VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
};

TEST(EnumerationTranslation, ReplacesOnlyTheLabelsThatItHas) {
    const auto dtm = Create<TranslatingDtm>();
    dtm->TranslateEnumeration(par::TransducerActualMode);
    EXPECT_EQ(dtm->GetEnumerationText(par::TransducerActualMode, CFdtVariant(BlockMode::Manual)), L"Hand");
    EXPECT_EQ(dtm->GetEnumerationText(par::TransducerActualMode, CFdtVariant(BlockMode::Auto)), L"Auto");
}

class PositionerRules : public ObservedModel {
protected:
    void SetUp() override {
        dtm->ClearDeviceValues();
        dtm->state = dsONLINE;
    }

    void TransducerIs(BlockMode mode) {
        for (const ParameterId id : {par::TransducerActualMode, par::ModeEditTrigger, par::ModeValidityTrigger}) {
            EXPECT_EQ(Arrives(id, mode), S_OK);
        }
    }
};

TEST_F(PositionerRules, ConfigurationNeedsOutOfServiceAndNoLock) {
    TransducerIs(BlockMode::OutOfService);
    Arrives(par::WriteLockTrigger, WriteLock::Unlocked);
    EXPECT_TRUE(Editable(par::Deadzone));
    EXPECT_FALSE(Editable(par::WriteLock));
    EXPECT_FALSE(Has(par::ControlModeButton, PARAM_INVALID));

    ASSERT_EQ(Arrives(par::WriteLockTrigger, WriteLock::Locked), S_OK);
    EXPECT_FALSE(Editable(par::Deadzone));
    EXPECT_EQ(ValueOf(par::WriteLockMirror), "UI1 1");

    Arrives(par::WriteLockTrigger, WriteLock::Unlocked);
    EXPECT_TRUE(Editable(par::UserSet100));

    TransducerIs(BlockMode::Auto);
    EXPECT_FALSE(Editable(par::UserSet100));
    EXPECT_TRUE(Has(par::ControlModeButton, PARAM_INVALID));
}

TEST_F(PositionerRules, ALockThatTheDataSetRemembersStillLocks) {
    for (const bool byUpload : {false, true}) {
        dtm->ClearDeviceValues();
        dtm->SetMember(par::WriteLockMirror, PARINFO_VALUE, WriteLock::Locked);
        dtm->duringTransfer = [&](const VARIANT&) {
            TransducerIs(BlockMode::OutOfService);
            Arrives(par::WriteLockTrigger, WriteLock::Locked);
        };
        if (VARIANT_BOOL ok; byUpload)
            ASSERT_EQ(dtm->UploadParameters(nullptr, &ok), S_OK);
        else
            dtm->duringTransfer(CFdtVariant());
        EXPECT_FALSE(Editable(par::Deadzone)) << "by upload: " << byUpload;
    }
}

TEST_F(PositionerRules, TheControlModeChoosesTheOutputBlock) {
    for (const ControlMode mode : {ControlMode::Discrete, ControlMode::Position}) {
        Arrives(par::ControlMode, mode);
        Arrives(par::ControlModeTrigger, mode);
        EXPECT_EQ(Editable(par::AOTargetMode), mode == ControlMode::Position);
        EXPECT_EQ(Editable(par::OpenTargetMode), mode == ControlMode::Discrete);
        EXPECT_EQ(Has(par::DiscreteWriteButton, PARAM_INVALID), mode == ControlMode::Position);
        EXPECT_TRUE(Editable(par::CloseTargetMode));
    }
}

// A gate opens nothing while its block's mode is not known.
TEST_F(PositionerRules, TheGatesOpenTheValveOutputsAndANewModeShutsThem) {
    dtm->StoreValue(par::AOOutputGate, 123);
    dtm->StoreValue(par::DOOutputGate, 15);
    EXPECT_FALSE(Editable(par::AOOutValue) || Editable(par::StopOutValue));
    Arrives(par::AOModeTrigger, BlockMode::Manual);
    Arrives(par::OpenModeTrigger, BlockMode::Manual);
    EXPECT_FALSE(Editable(par::AOOutValue) || Editable(par::StopOutValue));

    dtm->StoreValue(par::AOOutputGate, 146);
    EXPECT_FALSE(Editable(par::AOOutQuality));
    dtm->StoreValue(par::AOOutputGate, 123);
    dtm->StoreValue(par::DOOutputGate, 0);
    dtm->StoreValue(par::DOOutputGate, 15);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(Editable(par::AOOutValue) && Editable(par::AOOutQuality) && Editable(par::StopOutValue));
        dtm->RecalculateRelations(ValueSource::DataSet);
    }

    dtm->requests.clear();
    Arrives(par::AOModeTrigger, BlockMode::Cascade);
    Arrives(par::OpenModeTrigger, BlockMode::Cascade);
    EXPECT_EQ(ValueOf(par::AOModeMirror), "UI1 48");
    EXPECT_FALSE(Editable(par::AOOutValue) || Editable(par::AOOutQuality) || Editable(par::StopOutValue));
    EXPECT_THAT(dtm->requests, ElementsAre("read UI4 1106", "read UI4 1107"));
}

// Offline the data set stands in for the device, and what only the device can tell changes nothing.
class OfflineRules : public ObservedModel {
protected:
    void SetUp() override { dtm->ClearDeviceValues(); }

    std::vector<bool> OutputsEditable() {
        std::vector<bool> editable;
        for (const ParameterId id : {par::AOTargetMode, par::OpenTargetMode, par::AOOutValue, par::AOOutQuality,
                                     par::OpenOutValue, par::StopOutQuality})
            editable.push_back(Editable(id));
        return editable;
    }
};

TEST_F(OfflineRules, TheDataSetDecidesWhatMayBeConfigured) {
    const struct {
        BlockMode mode;
        WriteLock lock;
        bool editable;
    } cases[] = {{BlockMode::OutOfService, WriteLock::Unlocked, true},
                 {BlockMode::Manual, WriteLock::Unlocked, false},
                 {BlockMode::OutOfService, WriteLock::Locked, false}};
    for (const auto& [mode, lock, editable] : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", lock " << int(lock));
        dtm->SetMember(par::TransducerActualMode, PARINFO_VALUE, mode);
        dtm->SetMember(par::WriteLockMirror, PARINFO_VALUE, lock);
        dtm->RecalculateRelations(ValueSource::DataSet);
        EXPECT_EQ(Editable(par::KP), editable);
        EXPECT_EQ(Editable(par::UserSet100), editable);
        EXPECT_FALSE(Editable(par::WriteLock));
        EXPECT_EQ(Has(par::ControlModeButton, PARAM_INVALID), mode != BlockMode::OutOfService);
    }

    dtm->StoreValue(par::WriteLockMirror, WriteLock::Unlocked);
    EXPECT_TRUE(Editable(par::KP));
    dtm->StoreValue(par::WriteLockMirror, WriteLock::Locked);
    EXPECT_FALSE(Editable(par::KP));
}

TEST_F(OfflineRules, TheModesAndTheLockOfTheDeviceChangeNothingButTheDataSet) {
    dtm->StoreValue(par::AOOutputGate, kAOOutputGateOpen);
    dtm->StoreValue(par::DOOutputGate, kDOOutputGateOpen);
    const std::vector<bool> before = OutputsEditable();
    for (const ControlMode mode : {ControlMode::Discrete, ControlMode::Position}) {
        dtm->StoreValue(par::ControlModeTrigger, mode);
        EXPECT_EQ(OutputsEditable(), before);
    }
    dtm->StoreValue(par::AOModeMirror, BlockMode::Cascade);
    dtm->StoreValue(par::OpenModeTrigger, BlockMode::Cascade);
    EXPECT_EQ(OutputsEditable(), before);
    EXPECT_THAT(dtm->requests, IsEmpty());

    dtm->SetMember(par::WriteLockMirror, PARINFO_DEVICE_VALUE, WriteLock::Unlocked);
    ASSERT_EQ(Arrives(par::WriteLockTrigger, WriteLock::Locked), S_OK);
    EXPECT_EQ(ValueOf(par::WriteLockMirror), "UI1 1");
    EXPECT_EQ(Describe(dtm->GetDeviceValue(par::WriteLockMirror)), "UI1 0");
}

}  // namespace
