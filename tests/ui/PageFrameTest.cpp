// The frames with pages that do as they are told, on the real DTM.

#include <deque>

#include "platform/window/PropertyPage.h"
#include "tests/common/DeviceWindowUnderTest.h"
#include "tests/common/TestWindows.h"
#include "ui/ControlIds.h"
#include "ui/FrameIds.h"
#include "ui/MyActiveX_test.h"
#include "ui/frame/TabPPFrame.h"
#include "ui/frame/TreePPFrame.h"

using testing::ElementsAre;

namespace {

constexpr int kPageDialog = 9001, kTabFrameDialog = 9002;
constexpr long kDeviceFunction = 5;

struct ScriptedPage : PropertyPage, Dual<IqvFdtPropertyPageControl> {
    using Interfaces = InterfaceTable<IPropertyPage, IqvFdtPropertyPageControl>;

    explicit ScriptedPage(std::wstring title) : PropertyPage({kPageDialog}), title(std::move(title)) {}

    PageInfo Describe() const override { return {PropertyPage::Describe().size, title}; }
    STDMETHODIMP IsPageDirty() noexcept override { return dirty ? S_OK : S_FALSE; }
    STDMETHODIMP Apply() noexcept override {
        ++applies;
        const HRESULT result = apply();
        dirty = result != S_OK;
        return result;
    }
    STDMETHODIMP Init(BSTR, IUnknown*, VARIANT_BOOL* ok) noexcept override { return *ok = -(running = starts), S_OK; }
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL* ok) noexcept override { return running = false, *ok = -1, S_OK; }

    void Edit() {
        dirty = true;
        ASSERT_TRUE(PageSite());
        PageSite()->OnStatusChange(PROPPAGESTATUS_DIRTY);
    }

    std::wstring title;
    std::function<HRESULT()> apply = [] { return S_OK; };
    bool starts = true, running = false, dirty = false;
    int applies = 0;
};

template <class Base, int dialog>
struct FrameOf : Base {
    explicit FrameOf(std::span<const CLSID> pages) : Base(CLSID_TreePPFrame, CLSID_TreePPFrame, dialog, {}, pages) {}
};
using TreeFrame = FrameOf<CqvFDT_WtlTreePPFrameImpl, IDD_TREEPPFRAME>;
using TabFrame = FrameOf<TabPPFrame, kTabFrameDialog>;

struct PageFrame : testing::Test, FrameUser {
    PageFrame() { dtm.SetUpNew(); }
    ~PageFrame() override {
        Answer(L"buttonNo");
        if (control) Release();
    }

    void AddPages(std::initializer_list<const wchar_t*> titles) {
        for (const wchar_t* title : titles) {
            const auto page = pages.emplace_back(Create<ScriptedPage>(title));
            served.emplace_back(classes.emplace_back(NewGuid()), [page] { return page->KeepAlive(); });
        }
    }

    template <class Control, class... Arguments>
    void Host(const Arguments&... arguments) {
        const auto object = Create<Control>(arguments...);
        control = object->template Self<IDtmActiveXControl>();
        ControlSite::Host(control.Get(), top.Hwnd(), RectAt(0, 0, 900, 600));
        m_frame = object->Hwnd();
    }

    bool Init(const std::wstring& call = FunctionCallDocument(kDeviceFunction)) const {
        VARIANT_BOOL ok = VARIANT_FALSE;
        const HRESULT result = control->Init(Bstr(L"invoke id"), Bstr(call), dtm.As<IDtm>().Get(), &ok);
        EXPECT_EQ(result, ok ? S_OK : S_FALSE);
        return ok;
    }

    void Open(std::initializer_list<const wchar_t*> titles) {
        AddPages(titles);
        Host<TreeFrame>(classes);
        ASSERT_TRUE(Init());
    }

    bool Release() const {
        VARIANT_BOOL ok = VARIANT_FALSE;
        control->PrepareToRelease(&ok);
        return ok;
    }

    bool IsRegistered() const {
        const ScopedValue refuse(dtm.frame->closesControls, false);
        VARIANT_BOOL ok;
        return SUCCEEDED(dtm.As<IqvFdtActiveXContainer>()->RequestControlClose(Bstr(L"invoke id"), &ok));
    }

    // Once the close that a button has posted has been handled.
    size_t CloseRequests() const {
        DispatchWaitingMessages();
        return dtm.frame->CountOf("CloseActiveXControlRequest");
    }

    void Answer(const wchar_t* button) const {
        dtm.frame->answerUser = [button](const UserMessage&) { return button; };
    }

    DtmUnderTest dtm;
    std::vector<Object<ScriptedPage>> pages;
    std::vector<CLSID> classes;
    std::deque<ServedClass> served;
    TopWindow top;
    ComPtr<IDtmActiveXControl> control;
};

TEST_F(PageFrame, MergesGroupsButNeverPages) {
    Open({L"Same", L"G\\A", L"Same", L"G\\H\\B"});
    EXPECT_THAT(PageTitles(), ElementsAre(L"Same", L"G", L"A", L"H", L"B", L"Same"));
    EXPECT_EQ(Page(), pages[0]->Hwnd());

    ChoosePage(L"H");
    EXPECT_EQ(ChosenPage(), L"B");
    EXPECT_EQ(Page(), pages[3]->Hwnd());
}

TEST_F(PageFrame, KeepsTheChosenPageThroughALanguageChange) {
    Open({L"One", L"Two"});
    ChoosePage(L"Two");
    pages[1]->title = L"Zwei";
    Require<IqvFdtActiveX4>(control)->Notify(Variant(AXN_SET_LANGUAGE), Variant(1031L));
    EXPECT_EQ(ChosenPage(), L"Zwei");
    EXPECT_EQ(Page(), pages[1]->Hwnd());
}

TEST_F(PageFrame, TriesAgainToStartAPageWhenItIsChosen) {
    AddPages({L"One", L"Two"});
    pages[1]->starts = false;
    Host<TreeFrame>(classes);
    ASSERT_TRUE(Init());
    ChoosePage(L"Two");
    EXPECT_FALSE(Page());

    pages[1]->starts = true;
    ChoosePage(L"One");
    ChoosePage(L"Two");
    EXPECT_EQ(Page(), pages[1]->Hwnd());
    EXPECT_TRUE(Release());
    EXPECT_FALSE(pages[0]->running || pages[1]->running);
}

TEST_F(PageFrame, StopsAtAPageThatFailsAndShowsIt) {
    Open({L"One", L"Two", L"Three"});
    pages[1]->apply = [] { return S_FALSE; };
    pages[1]->Edit();
    pages[2]->Edit();
    for (const int button : {IDOK, IDC_APPLY}) {
        ChoosePage(L"One");
        Click(button);
        EXPECT_EQ(ChosenPage(), L"Two");
        EXPECT_TRUE(IsEnabled(IDC_APPLY));
    }
    EXPECT_EQ(pages[2]->applies, 0);
    EXPECT_EQ(CloseRequests(), 0u);
    EXPECT_EQ(dtm.frame->CountOf("OnStartTransaction"), dtm.frame->CountOf("OnEndTransaction"));

    // The failed OK was no answer to the question, and a failed Yes is none either.
    Answer(L"buttonYes");
    EXPECT_FALSE(Release());
    EXPECT_EQ(dtm.frame->userMessages.size(), 1u);
    EXPECT_TRUE(pages[1]->running);
}

TEST_F(PageFrame, CarriesOnWhenItIsNotClosedAfterAll) {
    Open({L"One"});
    for (const bool accepted : {false, true}) {
        dtm.frame->closesControls = accepted;
        dtm.frame->userMessages.clear();
        Click(IDOK);
        CloseRequests();

        pages[0]->Edit();
        EXPECT_TRUE(IsEnabled(IDC_APPLY));
        Answer(L"buttonCancel");
        EXPECT_FALSE(Release());
        EXPECT_EQ(dtm.frame->userMessages.size(), 1u);
    }
    // It still follows the DTM.
    pages[0]->title = L"Eins";
    Require<IqvFdtActiveX4>(control)->Notify(Variant(AXN_SET_LANGUAGE), Variant(1031L));
    EXPECT_EQ(ChosenPage(), L"Eins");
}

TEST_F(PageFrame, NeitherClosesNorAppliesAgainInTheMiddleOfAnApply) {
    Open({L"One"});
    pages[0]->apply = [this] {
        for (const int button : {IDOK, IDCANCEL, IDC_APPLY}) Click(button);
        EXPECT_FALSE(Release());
        return S_OK;
    };
    pages[0]->Edit();
    Click(IDC_APPLY);
    EXPECT_EQ(pages[0]->applies, 1);
    EXPECT_EQ(CloseRequests(), 0u);
    EXPECT_FALSE(IsEnabled(IDC_APPLY));
}

TEST_F(PageFrame, OkNeitherAppliesNorClosesOverWhatIsEditedMeanwhile) {
    Open({L"One", L"Two", L"Three"});
    pages[1]->apply = [this] {
        for (const int other : {0, 2}) pages[other]->Edit();
        return S_OK;
    };
    pages[1]->Edit();
    Click(IDOK);
    EXPECT_EQ(CloseRequests(), 0u);
    EXPECT_EQ(pages[0]->applies + pages[2]->applies, 0);
}

TEST_F(PageFrame, LeavesThePagesAloneWhenToldNotToAsk) {
    Open({L"One"});
    Require<IPPFrameCtrl>(control)->SetAskApply(0);
    pages[0]->Edit();
    EXPECT_FALSE(IsEnabled(IDC_APPLY));
    Click(IDCANCEL);
    EXPECT_EQ(CloseRequests(), 1u);
    EXPECT_TRUE(dtm.frame->userMessages.empty());
    EXPECT_EQ(pages[0]->applies, 0);
}

TEST_F(PageFrame, AControlThatDoesNotStartIsNotLeftRegistered) {
    Host<CTreePPFrame2>();
    EXPECT_FALSE(Init());
    EXPECT_FALSE(IsRegistered());
    EXPECT_TRUE(Release());

    AddPages({L"One"});
    classes.push_back(NewGuid());
    Host<TreeFrame>(classes);
    EXPECT_FALSE(Init(L"<not a call/>"));
    EXPECT_FALSE(Init());
    EXPECT_FALSE(IsRegistered());
    EXPECT_FALSE(pages[0]->running);
}

TEST_F(PageFrame, TheTestControlStartsOnceAndAsksToBeClosed) {
    Host<CMyActiveX_test>();
    ASSERT_TRUE(Init());
    EXPECT_FALSE(Init());
    for (const int button : {IDOK, IDCANCEL}) SendMessageW(GetDlgItem(m_frame, button), BM_CLICK, 0, 0);
    EXPECT_EQ(CloseRequests(), 2u);
    EXPECT_TRUE(IsRegistered());
    EXPECT_TRUE(Release());
    EXPECT_FALSE(IsRegistered());
}

TEST_F(PageFrame, ATabFrameGrowsToItsPagesAndSwitchesByTab) {
    const INITCOMMONCONTROLSEX tabControl{sizeof tabControl, ICC_TAB_CLASSES};
    InitCommonControlsEx(&tabControl);
    AddPages({L"One", L"Two"});
    SIZEL extent{};
    Create<TabFrame>(classes)->GetExtent(DVASPECT_CONTENT, &extent);
    EXPECT_EQ(HimetricToPixels(extent).cy, DialogTemplateSize(kPageDialog)->cy + 124);

    Host<TabFrame>(classes);
    ASSERT_TRUE(Init());
    const HWND tabs = GetDlgItem(m_frame, IDC_PAGE_CONTAINER);
    const SIZE size = DialogTemplateSize(kPageDialog).value();
    EXPECT_THAT(Bounds(Page()), ElementsAre(testing::_, testing::_, size.cx, size.cy));
    EXPECT_GE(PlaceOf(Item(IDOK)).top, PlaceOf(tabs).bottom);

    TabCtrl_SetCurFocus(tabs, 1);
    EXPECT_EQ(Page(), pages[1]->Hwnd());
}

}  // namespace
