#pragma once

#include "host/HostedDtm.h"
#include "platform/window/ControlSite.h"

// The document with which a frame opens the DTM's function of that name. Throws when the DTM does not offer it.
std::wstring CallOfFunction(const HostedDtm& dtm, const std::wstring& name);

// A top-level window with one user interface of a DTM in it. It closes when the user or the DTM asks for that and the
// control agrees. The DTM must outlive it.
class DeviceWindow : public Window {
public:
    // Opens the function of that name; the DTM offers "Device" while it is online. Pumps messages, and throws when the
    // function is not offered or its control does not start.
    explicit DeviceWindow(HostedDtm& dtm, const std::wstring& function = L"Device");
    ~DeviceWindow() override;

    bool IsOpen() const noexcept { return Hwnd(); }
    // False when the control refuses. It may ask the user first.
    bool Close();
    void RunUntilClosed();

    // Null once the window is closed.
    IDtmActiveXControl* Control() const noexcept { return m_control.Get(); }
    HWND ControlWindow() const noexcept;
    // Makes the control this large, in pixels.
    void Resize(SIZE size);

    // Lists the texts below the control.
    void ShowErrorMessages(std::span<const std::wstring> messages);

private:
    Handled OnMessage(const Message& message) override;
    void Layout() const;

    HostedDtm& m_dtm;
    const std::wstring m_invokeId = CreateGuidBSTR();
    ComPtr<IDtmActiveXControl> m_control;
    Object<ControlSite> m_site;
    HWND m_errorList = nullptr;
    HWND m_lastFocus = nullptr;
};
