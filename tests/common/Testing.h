#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/Eventually.h"
#include "platform/Com.h"
#include "support/FdtVariant.h"

// Type and content, for comparing and for reading in a failure: "UI2 300", "BSTR abc", "[I4 1, BOOL -1]", "BYTES 0A0B".
std::string Describe(const VARIANT& value);

// A new empty folder, removed with its content at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::wstring& Path() const noexcept { return m_path; }
    // Makes the folders that the name goes through, and returns the file's path.
    std::wstring Write(const std::wstring& name, std::string_view content) const;

private:
    std::wstring m_path;
};

// Gives this process alone an empty HKEY_LOCAL_MACHINE or HKEY_CLASSES_ROOT.
class PrivateRegistry {
public:
    explicit PrivateRegistry(HKEY root);
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;
    ~PrivateRegistry();

private:
    HKEY m_root;
    std::wstring m_key;
};

// Serves a class to this process alone, for as long as it lives, and counts the objects that it makes. Whatever
// creates an object by that class id in-process reaches it.
class RegisteredClass {
public:
    RegisteredClass(const CLSID& classId, ComPtr<IUnknown> (*create)(IUnknown* outer));
    RegisteredClass(const RegisteredClass&) = delete;
    RegisteredClass& operator=(const RegisteredClass&) = delete;
    ~RegisteredClass();

    int Creations() const noexcept { return m_creations; }

private:
    class Factory;

    int m_creations = 0;
    ComPtr<IUnknown> m_factory;
    DWORD m_cookie = 0;
};

// The code that an expression throws; S_OK when it does not.
#define THROWN_BY(...) Attempt([&] { static_cast<void>(__VA_ARGS__); })
