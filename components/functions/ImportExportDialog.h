#pragma once

#include "components/functions/FunctionDialog.h"

// The function "Import/Export Dialog": the data set's parameters to a file and back. The file is the DTM's export
// stream.
class ImportExportDialog : public FunctionDialog {
public:
    ImportExportDialog();

private:
    struct Outcome {
        bool failed;
        std::wstring text;
    };
    using Transfer = Outcome (*)(IUnknown* dtm, const std::wstring& path);

    static Outcome Export(IUnknown* dtm, const std::wstring& path);
    static Outcome Import(IUnknown* dtm, const std::wstring& path);

    void Refresh() override;
    std::vector<ULONG> DocumentedParameters(IUnknown* dtm) const override;
    Handled OnMessage(const Message& message) override;

    void Browse();
    void Run(Transfer transfer);
    void Tell(const Outcome& outcome);

    bool m_running = false;
    bool m_failureShown = false;
};
