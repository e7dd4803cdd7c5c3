#pragma once

#include <map>

#include "tests/common/DtmUnderTest.h"

// Values by parameter id, as Describe gives them.
using ParameterValues = std::map<ULONG, std::string>;

// Such as "1019: UI2 1 -> UI2 120"; none when the two are alike.
std::vector<std::string> Differences(const ParameterValues& before, const ParameterValues& after);

// The DTM that the faults are tried on. Its positioner stands still and accepts settings, so every upload is alike.
class Subject : public DtmUnderTest {
public:
    Subject();
    ~Subject();

    // Takes the steps that are missing: those of a new instance, or what is left for a loaded one.
    void AdvanceTo(DtmState state);
    // Back to "configured" by way of a lost link, which spares the five seconds of an orderly disconnect.
    void PullCable();
    // Waits until going online or offline has ended, one way or the other.
    bool Settles() const;

    // Without the mirror of the output block's mode, which follows whatever has been read, and is never stored.
    ParameterValues Values() const;
    ParameterValues StoredValues() const;

    // The frame's access to single items of the device. Both wait for the DTM's answer, and return it.
    std::wstring ReadItems(const std::wstring& selection) const;
    std::wstring WriteItems(const std::wstring& items) const;

private:
    using ItemRequest = HRESULT (STDMETHODCALLTYPE IDtmSingleDeviceDataAccess::*)(BSTR invokeId, BSTR document);

    std::wstring RequestItems(ItemRequest request, const std::wstring& document, std::string_view response) const;
};

// The documents of item access, and their elements.
std::wstring ItemListDocument(const std::wstring& elements);
std::wstring ItemSelection(ULONG id);
std::wstring NumberItem(ULONG id, const wchar_t* type, const wchar_t* number);
// Whether an answer has an item that was read or written.
bool HasGoodItem(const std::wstring& answer);
