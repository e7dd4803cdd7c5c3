#pragma once

#include "components/functions/FunctionDialog.h"

// The function "General": what the DTM says of itself, and its about file as plain text.
class AboutDialog : public FunctionDialog {
public:
    AboutDialog();

private:
    void Refresh() override;
    Handled OnMessage(const Message& message) override;

    void ShowInformation() const;
    std::wstring AboutText() const;
    void Layout() const noexcept;
};
