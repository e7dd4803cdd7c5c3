// What the tree frames take from the DTM instead of from their own windows: their texts and the device type.

#include "parameters/ParameterIds.h"
#include "platform/Handle.h"
#include "platform/Module.h"
#include "platform/Registry.h"
#include "platform/window/ControlSite.h"
#include "support/Files.h"
#include "tests/common/DtmUnderTest.h"
#include "tests/common/TestWindows.h"
#include "ui/frame/TreePPFrame.h"

namespace {

constexpr wchar_t kTranslation[] = L"VK_6930_FF_Translation.xml";

// The translation file, with a help file for each of the two frames.
std::string TranslationWithHelpFiles() {
    std::string text = ReadFileBytes(Module::Folder() + L"htm\\" + kTranslation);
    const size_t end = text.find("</ActiveXList>");
    EXPECT_NE(end, std::string::npos);
    text.insert(end, R"(<ActiveX classname="TreePPFrame Class"><HelpFile><locale code="en-us">Positioner.chm</locale>
        </HelpFile></ActiveX><ActiveX classname="TreePPFrame2 Class"><HelpFile><locale code="en-us">Twin.chm</locale>
        </HelpFile></ActiveX>)");
    return text;
}

class TreeFrames : public testing::Test {
protected:
    TreeFrames() {
        dtm.SetUpNew();
        ControlSite::Host(twin->Self<IDtmActiveXControl>().Get(), top.Hwnd(), RectAt(0, 0, 900, 600));
        // Without pages the twin never starts, but it keeps the DTM that it was given.
        VARIANT_BOOL started = VARIANT_TRUE;
        EXPECT_EQ(twin->Initialize(dtm.As<IUnknown>().Get(), &started), S_OK);
        EXPECT_FALSE(started);
    }
    ~TreeFrames() override {
        VARIANT_BOOL ok;
        twin->Terminate(&ok);
    }

    ComPtr<IUnknown> CreateDtm() const {
        folder.Write(kTranslation, TranslationWithHelpFiles());
        const PrivateRegistry registry(HKEY_LOCAL_MACHINE);
        WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Maltrey Vornak Limited\\VK-6930 FF\\Files",
                          L"TranslationPath", folder.Path());
        return CreateByClassId<IUnknown>(CLSID__VK_FF);
    }

    const TemporaryFolder folder;
    DtmUnderTest dtm{CreateDtm(), {}};
    TopWindow top;
    const Object<CTreePPFrame2> twin = Create<CTreePPFrame2>();
};

TEST_F(TreeFrames, TheTwinIsItsOwnClassButHasTheTextsOfTheFirstFrame) {
    EXPECT_EQ(twin->GetHelpFile(), L"Positioner.chm");

    LPOLESTR received = nullptr;
    ASSERT_EQ(twin->Self<IOleObject>()->GetUserType(USERCLASSTYPE_FULL, &received), S_OK);
    const Owned<LPOLESTR, CoTaskMemFree> name(received);
    EXPECT_STREQ(name.get(), L"TreePPFrame2 Class");
    CLSID classId;
    twin->Self<IPersistStreamInit>()->GetClassID(&classId);
    EXPECT_EQ(classId, CLSID_TreePPFrame2);
}

TEST_F(TreeFrames, ReadTheDeviceTypeFromTheDataSetWithoutAFieldForIt) {
    const auto read = [this] { return Describe(twin->Parameters().ReadParameterDisplayByID(par::DeviceType).value()); };
    EXPECT_EQ(read(), dtm.Value(par::DeviceType));
    dtm.SetValue(par::DeviceType, BYTE{5});
    EXPECT_EQ(read(), "UI1 5");
    EXPECT_EQ(THROWN_BY(twin->Parameters().ReadParameterDisplayByID(par::KP)), E_INVALIDARG);
}

}  // namespace
