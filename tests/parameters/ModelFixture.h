#pragma once

#include <string>
#include <vector>

#include "interfaces/DtmCore.h"
#include "parameters/PositionerLists.h"
#include "parameters/PositionerParameterHandler.h"
#include "parameters/qvFDT_ParameterListImpl.h"
#include "support/VariantConversion.h"
#include "tests/common/Testing.h"

// The real parameter handler, table and lists on a DTM that only keeps a state and notes what it is told.
// Use it with Create<ModelDtm>(), or derive from it and list ModelDtm::Interfaces beside your own.
class ModelDtm : public PositionerParameterHandler,
                 public CqvFDT_ParameterListImpl,
                 public Dual<IqvFdtBaseDTM>,
                 public Dual<IqvFdtDtmEvents> {
public:
    using Interfaces = InterfaceTable<CqvFDT_ParameterHandlerImpl::Interfaces, CqvFDT_ParameterListImpl::Interfaces,
                                      IqvFdtBaseDTM, IqvFdtDtmEvents>;

    struct Event {
        ULONG id;
        CFdtVariant data;
    };

    long state = dsCONFIGURED;
    long language = kDefaultLanguageId;
    int openBrackets = 0;
    std::vector<DataSetState> marks;  // the data-set state at each modified mark
    std::vector<long> progress;       // -1 for a display that is not running
    std::vector<Event> events;
    std::vector<std::wstring> traces;

    STDMETHODIMP SetDtmState(long next) noexcept override { return state = next, S_OK; }
    STDMETHODIMP GetDtmState(long* current) noexcept override { return *current = state, S_OK; }
    STDMETHODIMP BroadcastEvent(VARIANT, VARIANT) noexcept override { return S_OK; }
    STDMETHODIMP GetLanguageId(long* id) noexcept override { return *id = language, S_OK; }
    STDMETHODIMP GetSystemTag(BSTR* tag) noexcept override { return *tag = Bstr(L"system tag").Detach(), S_OK; }
    STDMETHODIMP GetToolkitMessage(long, BSTR*) noexcept override { return E_FAIL; }
    STDMETHODIMP ShowProgress(BSTR, long percent, VARIANT_BOOL running) noexcept override {
        progress.push_back(running ? percent : -1);
        return S_OK;
    }

    STDMETHODIMP OnDtmEvent(VARIANT id, VARIANT data) noexcept override try {
        events.push_back({VariantToULong(id), data});
        if (VariantToULong(id) == DTMEVT_UPLOAD_LIST) {
            const auto running = MarkTransferRunning();
            UploadParameterGroup(GetUploadList(), VariantToBSTR(data));
        }
        return S_OK;
    }
    CATCH_AS_HRESULT

protected:
    // As configured: the relations have been worked out on the table's values.
    HRESULT FinalConstruct() override {
        InitParameters();
        InitDeviceVerificationLists(*this);
        RecalculateRelations(ValueSource::DataSet);
        return S_OK;
    }

    void BracketModification(bool begin) override { openBrackets += begin ? 1 : -1; }
    void MarkDataSetModified() override { marks.push_back(GetDataSetState()); }
    void TraceText(const std::wstring& text) override { traces.push_back(text); }
    XmlDocument LoadDocument(std::wstring_view xml) override { return LoadXmlString(xml); }
};
