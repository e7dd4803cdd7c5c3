// The dialog types and rights that the positioner's own pages do not exercise.

#include "parameters/ParameterIds.h"
#include "platform/Handle.h"
#include "tests/parameters/ModelFixture.h"
#include "ui/qvFDT_BaseActiveXImpl.h"

namespace {

enum : int { kTag = 1, kGain, kDeviceGain, kHidden };

constexpr CActXParInfo With(ULONG option, CActXParInfo entry) {
    entry.options |= option;
    return entry;
}

constexpr CActXParInfo kMap[] = {
    Field(par::Tag, L"Tag", kTag, L"%s"),
    With(PAROPT_OFFLINE, Field(par::KP, L"KP", kGain, L"%d")),
    With(PAROPT_ONLINE, Field(par::KI, L"KI", kDeviceGain, L"%d").Every(500)),
    Field(par::Reserved1066, L"Unknown", kHidden, L"%d"),
};

class Form : public CqvFDT_BaseActiveXImpl {
public:
    explicit Form(long type) : CqvFDT_BaseActiveXImpl(CLSID_NULL, kMap, type) {}

    void Open() {
        CreatePlain(nullptr, RectAt(0, 0, 200, 200), WS_POPUP);
        for (const CActXParInfo& row : kMap)
            CreateWindowW(L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 25 * row.controlId, 100, 20, Hwnd(),
                          reinterpret_cast<HMENU>(INT_PTR{row.controlId}), nullptr, nullptr);
    }

    using CqvFDT_BaseActiveXImpl::CommitOnEnter;
    using CqvFDT_BaseActiveXImpl::HasUnappliedChanges;

private:
    Handled OnMessage(const Message& message) override { return OnControlMessage(message); }
};

class ControlBase : public testing::Test {
protected:
    // Out of service, so that the device's rules let the settings be edited, online and offline.
    ControlBase() {
        for (const ParameterMember member : {PARINFO_VALUE, PARINFO_DEVICE_VALUE})
            dtm->SetMember(par::TransducerActualMode, member, BYTE{0x01});
        dtm->RecalculateRelations(ValueSource::DataSet);
    }

    void Open(long type, DtmState state = dsCONFIGURED, UserLevel user = ulMAINTENANCE) {
        for (const ULONG id : {par::KP, par::KI}) {
            Require<IqvFdtParameterInfo>(access.Unknown())
                ->SetInfo(Variant(id), Variant(PARINFO_FLAGS), Variant(CActXParInfo::kDefaultState));
            access.SetParameterValue(id, USHORT{10});
            access.SetDeviceValue(id, USHORT{20});
        }
        form = Create<Form>(type);
        form->Open();
        form->OnDtmStateChanged(dtm->state = state);
        Notify(AXN_SET_USER_LEVEL, user);
        VARIANT_BOOL ok = VARIANT_FALSE;
        ASSERT_EQ(form->Initialize(dtm->ControllingUnknown(), &ok), S_OK);
    }

    HRESULT Notify(ULONG id, const Variant& value) { return form->Notify(Variant(id), value); }
    std::wstring Text(int field) { return WindowText(form->Item(field)); }
    void Type(int field, const wchar_t* text) { SetWindowTextW(form->Item(field), text); }
    bool Editable(int field) { return !(WindowStyle(form->Item(field)) & ES_READONLY); }
    COLORREF TextColor(int field) {
        const Owned<HDC, DeleteDC> dc(CreateCompatibleDC(nullptr));
        SendMessageW(form->Hwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()),
                     reinterpret_cast<LPARAM>(form->Item(field)));
        return GetTextColor(dc.get());
    }

    const Object<ModelDtm> dtm = Create<ModelDtm>();
    const DtmAccess access{dtm->ControllingUnknown()};
    Object<Form> form;
};

TEST_F(ControlBase, TheDialogTypeDecidesWhichValueARowShows) {
    const std::pair<long, const wchar_t*> cases[] = {
        {AXDLG_OFFLINE, L"1010"}, {AXDLG_ONLINE, L"2020"}, {AXDLG_MIXED, L"1020"}};
    for (const auto& [type, shown] : cases) {
        Open(type, dsONLINE);
        EXPECT_EQ(Text(kGain) + Text(kDeviceGain), shown);

        for (const ULONG notification : {AXN_VALUE_CHANGED, AXN_DEVICE_VALUE_CHANGED})
            for (const ULONG id : {par::KP, par::KI}) Notify(notification, MakeVariantArray({id, Variant()}));
        EXPECT_EQ(Text(kGain) + Text(kDeviceGain), shown);
        EXPECT_FALSE(form->HasUnappliedChanges());
        EXPECT_FALSE(WindowStyle(form->Item(kHidden)) & WS_VISIBLE);
    }
}

TEST_F(ControlBase, EditingFollowsUserLockAndConnection) {
    const struct {
        long type;
        DtmState state;
        UserLevel user;
        bool dataSetEditable, local, device;
    } cases[] = {
        {AXDLG_OFFLINE, dsCONFIGURED, ulMAINTENANCE, true, true, true},
        {AXDLG_OFFLINE, dsCONFIGURED, ulMAINTENANCE, false, false, false},
        {AXDLG_OFFLINE, dsCONFIGURED, ulOBSERVER, true, false, false},
        {AXDLG_ONLINE, dsONLINE, ulOPERATOR, true, true, true},
        {AXDLG_ONLINE, dsONLINE, ulOBSERVER, true, false, false},
        {AXDLG_ONLINE, dsCOMMUNICATIONSET, ulMAINTENANCE, true, true, false},
        {AXDLG_ONLINE, dsCOMMUNICATIONSET, ulMAINTENANCE, false, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        Open(row.type, dsONLINE, row.user);
        form->OnDtmStateChanged(dtm->state = row.state);
        Notify(AXN_SET_DATASET_EDITABLE, false);
        Notify(AXN_SET_DATASET_EDITABLE, row.dataSetEditable);
        Notify(AXN_STATE_CHANGED, MakeVariantArray({ULONG{par::KP}, Variant()}));
        EXPECT_EQ(Editable(kTag), row.local);
        EXPECT_EQ(Editable(kGain), row.device);
    }
}

TEST_F(ControlBase, AnOfflineDialogAppliesIntoTheDataSet) {
    Open(AXDLG_OFFLINE, dsONLINE);
    Type(kGain, L"120");
    EXPECT_TRUE(form->HasUnappliedChanges());

    ParameterMap::Applied applied;
    form->Parameters().Apply(applied);

    EXPECT_TRUE(applied.toDataSet && !applied.toDevice);
    EXPECT_EQ(Describe(access.GetParameterValue(par::KP)), "UI2 120");
    EXPECT_EQ(Describe(access.GetDeviceValue(par::KP)), "UI2 20");
    EXPECT_FALSE(form->Parameters().HasEdits());
}

TEST_F(ControlBase, AnImmediateDialogStoresValidValuesOnEnterAndOnLeaving) {
    Open(AXDLG_OFFLINE | AXDLG_IMMEDIATE);
    const auto leave = [&] {
        SendMessageW(form->Hwnd(), WM_COMMAND, MAKEWPARAM(kGain, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(form->Item(kGain)));
    };
    Type(kGain, L"11");
    EXPECT_TRUE(form->CommitOnEnter(form->Item(kGain)));
    EXPECT_EQ(Describe(access.GetParameterValue(par::KP)), "UI2 11");

    for (const wchar_t* text : {L"12", L"501"}) {
        Type(kGain, text);
        leave();
        EXPECT_EQ(Describe(access.GetParameterValue(par::KP)), "UI2 12");
    }
}

TEST_F(ControlBase, ADeclinedRequestIsNoSuccess) {
    Open(AXDLG_ONLINE, dsONLINE);
    dtm->state = dsCONFIGURED;
    EXPECT_EQ(form->ReadDeviceParameter(1), S_FALSE);
    EXPECT_EQ(form->WriteDeviceParameter(std::size(kMap)), E_INVALIDARG);
}

TEST_F(ControlBase, AFieldIsColouredByItsState) {
    Open(AXDLG_OFFLINE);
    const std::pair<const wchar_t*, COLORREF> cases[] = {
        {L"11", RGB(0, 0, 255)}, {L"501", RGB(255, 0, 0)}, {L"10", GetSysColor(COLOR_WINDOWTEXT)}};
    for (const auto& [text, color] : cases) {
        Type(kGain, text);
        EXPECT_EQ(TextColor(kGain), color) << ToAnsi(text);
    }
}

TEST_F(ControlBase, AnImportedValueOutOfItsLimitsIsShownAsInvalid) {
    Open(AXDLG_OFFLINE);
    dtm->ImportParametersDocument(L"<PARAMETERS><Parameter id='1019' type='VT_UI2' value='60000'/></PARAMETERS>");
    // as the DTM tells its open controls
    ASSERT_EQ(Notify(AXN_VALUE_CHANGED, MakeVariantArray({ULONG{par::KP}, Variant()})), S_OK);
    EXPECT_EQ(Text(kGain), L"60000");
    EXPECT_EQ(TextColor(kGain), RGB(255, 0, 0));
}

TEST_F(ControlBase, MalformedAndLateNotificationsChangeNothing) {
    Open(AXDLG_OFFLINE);
    EXPECT_EQ(Notify(AXN_SET_DATASET_EDITABLE, 0L), E_INVALIDARG);
    EXPECT_EQ(Notify(AXN_VALUE_CHANGED, 0L), E_UNEXPECTED);
    EXPECT_EQ(Notify(AXN_VALUE_CHANGED, MakeVariantArray({0L})), DISP_E_BADINDEX);
    EXPECT_EQ(Notify(AXN_UPDATE_TITLES, 0L), S_FALSE);
    EXPECT_EQ(form->OnDisplayEvent(99, DISPEVT_EDITED, Variant(ULONG{par::KP})), E_FAIL);

    form->SetControlState(csRELEASING);
    EXPECT_EQ(Notify(AXN_SET_DATASET_EDITABLE, false), S_FALSE);
    EXPECT_TRUE(Editable(kGain));
}

}  // namespace
