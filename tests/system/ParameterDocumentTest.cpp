#include "parameters/ParameterFlags.h"
#include "parameters/ParameterIds.h"
#include "support/StreamRecords.h"
#include "support/xml/XmlBuilding.h"
#include "tests/common/DtmUnderTest.h"

namespace {

using testing::ElementsAre;

constexpr wchar_t kTag[] = L"FDT/DtmDevice/@fdt:tag";
constexpr wchar_t kDisplay[] = L"//fdt:DtmVariable/fdt:Value/fdt:Display/@string";
constexpr wchar_t kNode[] = L"//ThisNode/@thisNode";

std::vector<std::wstring> TextsAt(const XmlDocument& document, const wchar_t* query) {
    std::vector<std::wstring> texts;
    for (const XmlNode& node : SelectNodes(document, query)) texts.push_back(GetXmlValueBSTR(node, L"."));
    return texts;
}

class ParameterDocument : public testing::Test {
protected:
    using Edits = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

    ParameterDocument() { dtm.SetUpNew(); }

    XmlDocument Get() const {
        Bstr text;
        ThrowIfFailed(dtm.As<IDtmParameter>()->GetParameters(nullptr, text.Receive()));
        return LoadXmlString(text.Text());
    }

    // The DTM's own document with other attribute values; a null value removes the element.
    Bstr Edited(const Edits& edits) const {
        const XmlDocument document = Get();
        for (const auto& [query, value] : edits) {
            const XmlNode node = RequireNode(document, query);
            XmlNode removed;
            if (value)
                SetXmlNodeTypedValue(document, query, value);
            else
                ThrowIfFailed(ParentOf(node)->removeChild(node.Get(), &removed));
        }
        return Bstr(XmlOf(RequireNode(document, L"FDT")));
    }

    static bool Set(const DtmUnderTest& target, const Bstr& document) {
        VARIANT_BOOL ok = VARIANT_TRUE;
        const HRESULT result = target.As<IDtmParameter>()->SetParameters(nullptr, document, &ok);
        EXPECT_EQ(result, ok ? S_OK : S_FALSE);
        return ok;
    }

    void SetInfo(ULONG id, ParameterMember member, const Variant& value) const {
        ThrowIfFailed(dtm.As<IqvFdtParameterInfo>()->SetInfo(Variant(id), Variant(member), value));
    }

    DtmUnderTest dtm;
};

TEST_F(ParameterDocument, ListsTheThreeExportedVariablesAndTheStorageState) {
    dtm.Save();
    EXPECT_THAT(TextsAt(Get(), L"FDT/@*"), testing::IsSupersetOf({L"persistent", L"default"}));
    dtm.SetValue(par::TestWord, 9L);
    dtm.SetValue(par::TestText, L"&<>\"'\x01");
    dtm.SetValue(par::Tag, L"'\"><&");
    const XmlDocument document = Get();
    ASSERT_TRUE(document);
    EXPECT_EQ(GetXmlValueBSTR(document, kTag), L"'\"><&");
    EXPECT_THAT(TextsAt(document, L"FDT/@*"), testing::IsSupersetOf({L"transient", L"validModified"}));
    EXPECT_TRUE(XmlNodeExists(document, L"FDT/fdt:DtmDeviceType"));
    EXPECT_THAT(TextsAt(document, L"FDT/DtmDevice/ExportedVariables/fdt:DtmVariables/fdt:DtmVariable/@name"),
                ElementsAre(L"Test Parameter", L"Test Parameter", L"Test Parameter"));
    EXPECT_EQ(GetXmlValueBSTR(document, L"//fdt:DtmVariable/@descriptor"), L"Test Parameter,\"");
    EXPECT_THAT(TextsAt(document, L"//fdt:Value/@writeAccess"), ElementsAre(L"1", L"0", L"0"));
    EXPECT_THAT(TextsAt(document, kDisplay), ElementsAre(L"0", L"9", L"&<>\"' "));
}

TEST_F(ParameterDocument, StoresTagAddressAndVariableWithOneSaveRequestUnderTheLock) {
    const Bstr document = Edited({{kTag, L"A&B"}, {kDisplay, L"7"}, {kNode, L"33"}});
    dtm.Save();
    dtm.frame->calls.clear();
    ASSERT_TRUE(Set(dtm, document));
    EXPECT_EQ(dtm.frame->CountOf("LockDataSet"), 1u);
    EXPECT_EQ(dtm.frame->CountOf("SaveRequest"), 1u);
    EXPECT_EQ(GetXmlValueBSTR(Get(), kTag), L"A&B");
    EXPECT_EQ(dtm.Value(par::FmsNodeId), "UI2 33");
    EXPECT_EQ(dtm.Value(par::Heartbeat), "UI2 7");
    EXPECT_EQ(dtm.Value(par::TestWord), "UI2 0");

    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), 0u);
    dtm.Save();
    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), 1u);
}

TEST_F(ParameterDocument, AnEmptyTagStaysEmptyOnARoundTrip) {
    dtm.SetValue(par::Tag, L"");
    EXPECT_EQ(GetXmlValueBSTR(Get(), kTag), L" ");
    EXPECT_TRUE(Set(dtm, Edited({{L"//ExportedVariables", nullptr}})));
    EXPECT_EQ(dtm.Value(par::Tag), "BSTR ");
}

TEST_F(ParameterDocument, ARejectedDocumentChangesNothing) {
    SetInfo(par::Heartbeat, PARINFO_MAXIMUM, USHORT{100});
    dtm.Save();
    const auto before = dtm.Save();
    dtm.frame->calls.clear();
    const Edits faults = {{kDisplay, L"101"}, {kDisplay, L"70000"},        {kDisplay, L"abc"},
                          {kDisplay, L""},    {L"//fdt:Display", nullptr}, {L"//ThisLink/@thisLink", L"65536"}};
    for (const auto& fault : faults) {
        EXPECT_FALSE(Set(dtm, Edited({{kTag, L"other"}, {kNode, L"33"}, {kDisplay, L"7"}, fault})));
        EXPECT_TRUE(dtm.Save() == before) << &fault - faults.data();
    }
    EXPECT_EQ(dtm.frame->CountOf("SaveRequest"), 0u);
    EXPECT_EQ(dtm.frame->CountOf("UnlockDataSet"), faults.size());
    EXPECT_TRUE(Eventually([&] {
        return std::ranges::count(dtm.frame->ErrorMessages(),
                                  L"An error occurred during IDtmParameter::SetParameters") == std::ssize(faults);
    }));
}

TEST_F(ParameterDocument, NeitherAnObserverNorAUserWithoutTheLockCanWrite) {
    const Bstr document = Edited({{kTag, L"other"}});
    DtmUnderTest observer({.userLevel = L"observer"});
    observer.SetUpNew();
    EXPECT_FALSE(Set(observer, document));
    EXPECT_FALSE(Set(dtm, Bstr(L"<FDT")));
    dtm.frame->grantsLock = false;
    EXPECT_FALSE(Set(dtm, document));
    for (const DtmUnderTest* instance : {&dtm, &observer}) EXPECT_NE(instance->Value(par::Tag), "BSTR other");
}

TEST_F(ParameterDocument, TypedVariablesTravelInTheirGroups) {
    for (const ULONG id : {par::Deadzone, par::KP}) {
        SetInfo(id, PARINFO_EXPORT_OPTIONS, 2UL);
        SetInfo(id, PARINFO_ATTRIBUTE3, L"Control/Lo\"op");
    }
    EXPECT_THAT(TextsAt(Get(), L"//fdt:DtmVariables/@name"), ElementsAre(L"ExportedVariables", L"Control", L"Lo\"op"));
    EXPECT_TRUE(Set(dtm, Edited({{L"//fdt:Variant[@dataType='float']/fdt:NumberData/@number", L"2.5"}})));
    EXPECT_EQ(dtm.Value(par::Deadzone), "R4 2.5");
}

class ImportExport : public ParameterDocument {
protected:
    static std::vector<BYTE> Exported(const DtmUnderTest& source, HRESULT expected = S_OK) {
        const auto stream = CreateMemoryStream();
        VARIANT_BOOL ok;
        EXPECT_EQ(source.As<IDtmImportExport>()->Export(stream.Get(), &ok), expected);
        EXPECT_EQ(ok, ToVariantBool(expected == S_OK));
        return ContentOf(stream.Get());
    }

    static bool Import(const DtmUnderTest& target, std::span<const BYTE> bytes) {
        VARIANT_BOOL ok;
        const HRESULT result = target.As<IDtmImportExport>()->Import(CreateMemoryStream(bytes).Get(), &ok);
        EXPECT_EQ(result, ok ? S_OK : S_FALSE);
        return ok;
    }

    static XmlDocument Parsed(std::span<const BYTE> bytes) {
        return LoadXmlString(ReadStringRecord(CreateMemoryStream(bytes).Get()).value());
    }
};

TEST_F(ImportExport, AllPersistentValuesReachAnotherInstanceWhichAsksForOneSave) {
    const auto parameters = SelectNodes(Parsed(Exported(dtm)), L"PARAMETERS/Parameter");
    ASSERT_EQ(parameters.size(), 35u);
    std::map<ULONG, std::string> values;
    for (const XmlNode& parameter : parameters) {
        const ULONG id = GetXmlValueUI4(parameter, L"@id");
        const std::string before = dtm.Value(id);
        const long number = static_cast<long>(values.size()) + 41;
        dtm.SetValue(id, before.starts_with("BSTR") ? Variant(FormatBSTR(L"&<>\"'%d", number)) : Variant(number));
        EXPECT_NE(values[id] = dtm.Value(id), before) << id;
    }

    DtmUnderTest other;
    other.SetUpNew();
    other.Save();
    other.frame->calls.clear();
    ASSERT_TRUE(Import(other, Exported(dtm)));
    for (const auto& [id, value] : values) EXPECT_EQ(other.Value(id), dtm.Value(id)) << id;
    EXPECT_EQ(other.frame->CountOf("SaveRequest"), 1u);
}

TEST_F(ImportExport, OnlyAnImportThatChangesAValueMarksTheDataSet) {
    const auto original = Exported(dtm);
    dtm.SetValue(par::Tag, L"other");  // a local parameter, which leaves the data-set state alone
    for (const HRESULT dirty : {S_OK, S_FALSE}) {
        dtm.Save();
        EXPECT_TRUE(Import(dtm, original));
        EXPECT_EQ(dtm.As<IPersistStreamInit>()->IsDirty(), dirty);
    }
}

TEST_F(ImportExport, AValueOutOfItsLimitsFromAnotherInstanceIsFlagged) {
    const Bstr changes(
        L"<OnParameterChangedDocument><PARAMETERS>"
        L"<Parameter id='1019' str_id='Parameter KP' type='VT_UI2' value='60000'/>"
        L"</PARAMETERS></OnParameterChangedDocument>");
    ASSERT_EQ(dtm.As<IFdtEvents>()->OnParameterChanged(nullptr, changes), S_OK);

    EXPECT_EQ(dtm.Value(par::KP), "UI2 60000");
    Variant flags;
    ASSERT_EQ(dtm.As<IqvFdtParameterInfo>()->GetInfo(Variant(par::KP), Variant(PARINFO_FLAGS), flags.Receive()), S_OK);
    EXPECT_TRUE(flags.ulVal & PARAM_RANGE_ERROR);
    long validated = 0;
    ASSERT_EQ(dtm.As<IqvFdtParameterValidation>()->ValidateValue(Variant(par::KP), Variant(USHORT{60000}), &validated),
              S_OK);
    EXPECT_TRUE(validated & PARAM_RANGE_ERROR);
}

TEST_F(ImportExport, IsRefusedToAnObserverWithAChannelAndForABrokenStream) {
    const auto bytes = Exported(dtm);
    EXPECT_FALSE(Import(dtm, std::span(bytes).first(bytes.size() - 2)));
    EXPECT_FALSE(Import(dtm, std::vector<BYTE>{4, 0, 0, 0, '<', 0, 0, 0}));

    DtmUnderTest observer({.userLevel = L"observer"});
    observer.SetUpNew();
    dtm.Connect();
    for (const DtmUnderTest* instance : {&observer, &dtm}) {
        EXPECT_TRUE(Exported(*instance, S_FALSE).empty());
        EXPECT_FALSE(Import(*instance, bytes));
    }
}

}  // namespace
