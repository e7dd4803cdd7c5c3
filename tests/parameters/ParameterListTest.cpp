#include "tests/parameters/ModelFixture.h"

namespace {

class ParameterLists : public testing::Test {
protected:
    std::string Children(const Variant& parent) {
        lists->GetChildLists(parent, answer.Receive(), &ok);
        return Describe(answer);
    }
    std::string Members(const Variant& key) {
        lists->GetMembers(key, answer.Receive(), &ok);
        return Describe(answer);
    }
    std::string Attributes(const Variant& key, std::initializer_list<Variant> names) {
        lists->GetAttributes(key, MakeVariantArray(names), answer.Receive(), &ok);
        return Describe(answer);
    }

    const Object<CqvFDT_ParameterListImpl> lists = Create<CqvFDT_ParameterListImpl>();
    const Variant a = L"a";
    Variant answer;
    VARIANT_BOOL ok = VARIANT_FALSE;
};

TEST_F(ParameterLists, ThePositionerUploads92ParametersAndDownloadsNone) {
    InitDeviceVerificationLists(*lists.Get());
    EXPECT_EQ(Children({}), "[BSTR DeviceVerification, BSTR UploadList, BSTR DownloadList]");
    EXPECT_EQ(Attributes(L"DeviceVerification", {L"help", L"path", L"type"}),
              "[BSTR All Device Verification Parameter, BSTR , BSTR deviceverification]");
    EXPECT_EQ(Members(L"DownloadList"), "EMPTY");
    EXPECT_TRUE(ok);

    const std::string uploaded = Members(L"UploadList");
    EXPECT_EQ(VariantsOf(answer).size(), 92u);
    const std::pair<ULONG, ULONG> runs[] = {{1008, 1008}, {1006, 1006}, {1009, 1009}, {1011, 1012}, {1017, 1025},
                                            {1037, 1063}, {1111, 1111}, {1026, 1036}, {1065, 1065}, {1078, 1081},
                                            {1083, 1094}, {1100, 1110}, {1114, 1114}, {1118, 1118}, {1121, 1126},
                                            {1129, 1129}, {1138, 1138}, {1128, 1128}};
    std::vector<CFdtVariant> expected;
    for (const auto& [first, last] : runs)
        for (ULONG id = first; id <= last; ++id) expected.emplace_back(id);
    EXPECT_EQ(uploaded, Describe(MakeVariantArray(expected)));
}

TEST_F(ParameterLists, KeysAreExactAndADeletedListTakesItsDescendantsAlong) {
    for (const CFdtVariant& key : {CFdtVariant(a), CFdtVariant(L"A"), CFdtVariant(1UL), CFdtVariant(1L)})
        lists->AddList(key);
    lists->AddList(L"child", a);
    lists->AddList(L"grandchild", L"child");
    EXPECT_EQ(lists->CreateList(Variant(1UL), {}, {}, {}, &ok), S_FALSE);
    EXPECT_EQ(lists->CreateList(Variant(L"orphan"), Variant(L"nobody"), {}, {}, &ok), S_FALSE);
    EXPECT_EQ(Children(a), "[BSTR child]");

    EXPECT_EQ(lists->DeleteList(a, &ok), S_OK);
    EXPECT_EQ(Children({}), "[BSTR A, UI4 1, I4 1]");
    VARIANT_BOOL exists = VARIANT_TRUE;
    lists->ListExists(Variant(L"grandchild"), &exists, &ok);
    EXPECT_FALSE(exists);
    EXPECT_EQ(lists->DeleteList(a, &ok), S_FALSE);
    EXPECT_FALSE(ok);
}

TEST_F(ParameterLists, MembersMayRepeatAndAreRemovedTogether) {
    lists->AddList(a);
    Variant fromOne = MakeVariantArray({7UL, 8UL, 7UL});
    fromOne.parray->rgsabound[0].lLbound = 1;
    lists->AddMembers(a, fromOne, &ok);
    EXPECT_EQ(Members(a), "[UI4 7, UI4 8, UI4 7]");

    for (const bool removesAny : {true, false}) {
        EXPECT_EQ(lists->RemoveMembers(a, MakeVariantArray({7L}), &ok), S_OK);
        EXPECT_EQ(ok, ToVariantBool(removesAny));
    }
    EXPECT_EQ(lists->AddMembers(a, Variant(9UL), &ok), E_INVALIDARG);
    EXPECT_EQ(Members(a), "[UI4 8]");
}

TEST_F(ParameterLists, AttributesAreReplacedByNameAndMustComeInPairs) {
    const Variant names = MakeVariantArray({L"x", L"y"});
    EXPECT_EQ(lists->CreateList(a, {}, names, MakeVariantArray({1L}), &ok), E_INVALIDARG);
    EXPECT_EQ(lists->CreateList(a, {}, names, MakeVariantArray({1L, 2L}), &ok), S_OK);
    EXPECT_EQ(lists->SetAttributes(a, MakeVariantArray({L"x", {}}), MakeVariantArray({3L, 4L}), &ok), E_UNEXPECTED);
    EXPECT_EQ(Attributes(a, {L"y", L"z", L"x"}), "[I4 2, EMPTY, I4 3]");
}

}  // namespace
