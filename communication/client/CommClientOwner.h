#pragma once

#include <windows.h>

#include <string>

// What the communication client needs of the DTM and cannot get through a COM interface.
class CommClientOwner {
public:
    virtual std::wstring SchemaPath() const = 0;
    virtual bool FrameSpeaksFdt121() const = 0;
    // From IDtm::PrepareToRelease on.
    virtual bool IsReleasing() const = 0;
    // Asks the worker thread to take the DTM offline.
    virtual HRESULT PostGoOffline() = 0;

protected:
    ~CommClientOwner() = default;
};
