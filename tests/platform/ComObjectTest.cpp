#include "interfaces/Fdt.h"
#include "platform/ComServer.h"
#include "tests/common/Testing.h"

namespace {

class Information : public virtual ComObject, public Dual<IDtmInformation> {
public:
    using Interfaces = InterfaceTable<IDtmInformation>;

    STDMETHODIMP GetInformation(BSTR* result) noexcept override try {
        *result = Bstr(Self<IDtmDocumentation>() ? L"with a sibling" : L"alone").Detach();
        return S_OK;
    }
    CATCH_AS_HRESULT
};

class Whole : public Information, public Dual<IDtmDocumentation> {
public:
    using Interfaces = InterfaceTable<Information::Interfaces, IDtmDocumentation, Via<IDispatch, IDtmInformation>>;

    STDMETHODIMP GetDocumentation(BSTR, BSTR*) noexcept override try { throw std::bad_alloc(); }
    CATCH_AS_HRESULT
};

class Unfinished : public Information {
    HRESULT FinalConstruct() override { return E_ACCESSDENIED; }
};

const ClassEntry kClasses[] = {{IID_IDtmInformation, Creator<Information>}, {IID_IDtm, Creator<Unfinished>}};
const ComServer kServer{GUID_NULL, kClasses};

ComPtr<IClassFactory> FactoryOf(REFCLSID classId) {
    ComPtr<IClassFactory> factory;
    ThrowIfFailed(kServer.GetClassObject(classId, IID_PPV_ARGS(factory.GetAddressOf())));
    return factory;
}

TEST(ComObject, HasOneIdentityAndLocksTheModuleWhileItLives) {
    {
        const auto whole = Create<Whole>();
        const auto documentation = Require<IDtmDocumentation>(whole->ControllingUnknown());
        EXPECT_EQ(Query<IUnknown>(documentation).Get(), Query<IUnknown>(whole->Self<IDtmInformation>()).Get());
        EXPECT_FALSE(Query<IDtm>(documentation));
        EXPECT_EQ(documentation->GetDocumentation(nullptr, nullptr), E_OUTOFMEMORY);
        EXPECT_EQ(ComServer::CanUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(ComServer::CanUnloadNow(), S_OK);
}

TEST(ComObject, IsCalledByNameThroughIDispatch) {
    const auto dispatch = Create<Whole>()->Self<IDispatch>();
    Bstr name(L"GetInformation");
    BSTR names[] = {name};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    DISPPARAMS none{};
    Variant result;
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, result.Receive(), nullptr, nullptr), S_OK);
    EXPECT_EQ(Describe(result), "BSTR with a sibling");
}

TEST(ComObject, AnAggregatedObjectAnswersWithItsOwnersInterfaces) {
    const auto outer = Create<Whole>();
    const auto factory = FactoryOf(IID_IDtmInformation);
    ComPtr<IDtmInformation> refused;
    EXPECT_EQ(factory->CreateInstance(outer->ControllingUnknown(), IID_PPV_ARGS(refused.GetAddressOf())),
              CLASS_E_NOAGGREGATION);

    ComPtr<IUnknown> inner;
    ASSERT_EQ(factory->CreateInstance(outer->ControllingUnknown(), IID_PPV_ARGS(inner.GetAddressOf())), S_OK);
    const auto information = Require<IDtmInformation>(inner);
    EXPECT_NE(information.Get(), outer->Self<IDtmInformation>().Get());
    EXPECT_EQ(Query<IUnknown>(information).Get(), outer->ControllingUnknown());
}

TEST(ComObject, AFailedCreationLeavesNothingBehind) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(FactoryOf(IID_IDtm)->CreateInstance(nullptr, IID_PPV_ARGS(object.GetAddressOf())), E_ACCESSDENIED);
    EXPECT_EQ(THROWN_BY(FactoryOf(IID_IDtm2)), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(ComServer::CanUnloadNow(), S_OK);
}

}  // namespace
