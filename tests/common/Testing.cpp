#include "tests/common/Testing.h"

#include <filesystem>
#include <fstream>

#include "platform/Handle.h"
#include "platform/Registry.h"

namespace {

std::string TypeName(VARTYPE type) {
    static const std::map<VARTYPE, const char*> names = {
        {VT_EMPTY, "EMPTY"}, {VT_NULL, "NULL"}, {VT_I1, "I1"},     {VT_I2, "I2"},     {VT_I4, "I4"},
        {VT_I8, "I8"},       {VT_UI1, "UI1"},   {VT_UI2, "UI2"},   {VT_UI4, "UI4"},   {VT_UI8, "UI8"},
        {VT_R4, "R4"},       {VT_R8, "R8"},     {VT_BOOL, "BOOL"}, {VT_BSTR, "BSTR"}, {VT_DATE, "DATE"}};
    return names.contains(type) ? names.at(type) : "VT" + std::to_string(type);
}

template <class Elements>
std::string DescribeAll(const Elements& elements) {
    std::string text;
    for (const auto& element : elements) text += (text.empty() ? "" : ", ") + Describe(Variant(element));
    return "[" + text + "]";
}

}  // namespace

std::string Describe(const VARIANT& value) {
    if (value.vt == kVariantArray) return DescribeAll(VariantsOf(value));
    if (value.vt == kTextArray) return DescribeAll(TextsOf(value));
    if (value.vt == kByteArray) {
        std::wstring hex = L"BYTES ";
        for (const BYTE byte : BytesOf(value)) hex += FormatBSTR(L"%02X", byte);
        return ToAnsi(hex);
    }
    Variant text;
    if (value.vt == VT_EMPTY ||
        FAILED(VariantChangeTypeEx(&text, const_cast<VARIANT*>(&value), LOCALE_INVARIANT, 0, VT_BSTR)))
        return TypeName(value.vt);
    return TypeName(value.vt) + " " + ToAnsi(TextOf(text.bstrVal), CP_UTF8);
}

TemporaryFolder::TemporaryFolder() : m_path(std::filesystem::temp_directory_path() / CreateGuidBSTR()) {
    std::filesystem::create_directory(m_path);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::wstring TemporaryFolder::Write(const std::wstring& name, std::string_view content) const {
    const auto path = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

PrivateRegistry::PrivateRegistry(HKEY root) : m_root(root), m_key(L"Software\\" + CreateGuidBSTR()) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    EXPECT_EQ(RegOverridePredefKey(root, Owned<HKEY, RegCloseKey>(key).get()), ERROR_SUCCESS);
}

PrivateRegistry::~PrivateRegistry() {
    RegOverridePredefKey(m_root, nullptr);
    Attempt([this] { DeleteRegistryKey(HKEY_CURRENT_USER, m_key); });
}

class RegisteredClass::Factory : public ComObject, public IClassFactory {
public:
    using Interfaces = InterfaceTable<IClassFactory>;

    Factory(ComPtr<IUnknown> (*create)(IUnknown* outer), int& creations) : m_create(create), m_creations(creations) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) override {
        ++m_creations;
        return Attempt([&] { ThrowIfFailed(m_create(outer)->QueryInterface(iid, result)); });
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    ComPtr<IUnknown> (*m_create)(IUnknown* outer);
    int& m_creations;  // the class is revoked before this goes
};

RegisteredClass::RegisteredClass(const CLSID& classId, ComPtr<IUnknown> (*create)(IUnknown* outer))
    : m_factory(Create<Factory>(create, m_creations)->KeepAlive()) {
    ThrowIfFailed(CoRegisterClassObject(classId, m_factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie));
}

RegisteredClass::~RegisteredClass() {
    CoRevokeClassObject(m_cookie);
}
