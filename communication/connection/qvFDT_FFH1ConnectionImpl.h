#pragma once

#include <string>
#include <vector>

#include "communication/connection/qvFDT_BaseConnectionImpl.h"
#include "communication/records/Envelopes.h"
#include "communication/records/SmRecords.h"
#include "interfaces/FFServices.h"

// A connection on Foundation Fieldbus H1. Once the link is up it opens an FMS connection to the device, whose reference
// the parameter requests carry; it also offers the FMS and system-management services one by one.
class CqvFDT_FFH1ConnectionImpl : public CqvFDT_BaseConnectionImpl,
                                  public Dual<IqvFDTFFH1ServiceInterface>,
                                  public Dual<IqvFDTFFFmsServiceInterface> {
public:
    using Interfaces =
        InterfaceTable<IqvFDTFFH1ServiceInterface, IqvFDTFFFmsServiceInterface, CqvFDT_BaseConnectionImpl::Interfaces>;

    // IqvFDTFFH1ServiceInterface
    STDMETHODIMP Connect(BSTR* error) noexcept override;
    STDMETHODIMP Disconnect(BSTR* error) noexcept override;
    STDMETHODIMP Abort(BSTR* error) noexcept override;
    STDMETHODIMP SmSetPDTag(BSTR tag, USHORT nodeId, BSTR devID, VARIANT_BOOL hasClearPDTag, VARIANT_BOOL clearPDTag,
                            BSTR* error) noexcept override;
    STDMETHODIMP SmSetAddress(BSTR tag, USHORT nodeId, BYTE smAPClockSyncInterval, BYTE smPrimaryAPTimePublisher,
                              BSTR* error) noexcept override;
    STDMETHODIMP SmClearAddress(BSTR tag, USHORT nodeId, BSTR devID, BSTR* error) noexcept override;
    STDMETHODIMP SmIdentify(USHORT linkId, USHORT nodeId, USHORT selector, VARIANT* devices,
                            BSTR* error) noexcept override;
    STDMETHODIMP SmFindTagQueryPhysicalDevice(USHORT linkId, USHORT nodeId, USHORT selector, BSTR tag, USHORT* linkId1,
                                              USHORT* nodeId1, USHORT* selector1, USHORT* linkId2, USHORT* nodeId2,
                                              USHORT* selector2, USHORT* foundNodeId, BSTR* devID,
                                              BSTR* error) noexcept override;
    STDMETHODIMP SmFindTagQueryVfd(USHORT linkId, USHORT nodeId, USHORT selector, BSTR tag, BSTR vfdTag,
                                   USHORT* linkId1, USHORT* nodeId1, USHORT* selector1, USHORT* linkId2,
                                   USHORT* nodeId2, USHORT* selector2, USHORT* foundNodeId, ULONG* vfdRef,
                                   BYTE* hasMoreVCRL, BYTE* moreVCRL, SHORT* versionOd, ULONG* listCount,
                                   VARIANT* indexes, BSTR* error) noexcept override;
    STDMETHODIMP SmFindTagQueryFb(USHORT linkId, USHORT nodeId, USHORT selector, BSTR tag, VARIANT_BOOL hasElementID,
                                  ULONG elementID, USHORT* linkId1, USHORT* nodeId1, USHORT* selector1, USHORT* linkId2,
                                  USHORT* nodeId2, USHORT* selector2, USHORT* foundNodeId, ULONG* vfdRef,
                                  BYTE* hasMoreVCRL, BYTE* moreVCRL, SHORT* versionOd, ULONG* index, ULONG* listCount,
                                  VARIANT* indexes, BSTR* error) noexcept override;

    // IqvFDTFFFmsServiceInterface
    STDMETHODIMP FmsInitiate(ULONG connectOption, BSTR tag, VARIANT_BOOL hasVersionOdCalling, SHORT versionOdCalling,
                             VARIANT_BOOL hasProfileNumberCalling, USHORT profileNumberCalling,
                             VARIANT_BOOL hasAccessProtectionCalling, VARIANT_BOOL accessProtectionCalling,
                             VARIANT_BOOL hasPasswordCalling, BSTR passwordCalling, USHORT linkId, USHORT nodeId,
                             USHORT selector, BSTR vfdTag, BSTR* reference, VARIANT_BOOL* hasVersionOd,
                             SHORT* versionOd, VARIANT_BOOL* hasProfileNumber, USHORT* profileNumber,
                             VARIANT_BOOL* hasAccessProtection, SHORT* accessProtection, VARIANT_BOOL* hasPassword,
                             USHORT* password, BSTR* error) noexcept override;
    STDMETHODIMP FmsAbort(BSTR reference, ULONG abortIdentifier, BYTE abortReason, VARIANT_BOOL hasAbortDetail,
                          BSTR abortDetail, BSTR* error) noexcept override;
    STDMETHODIMP FmsStatus(BSTR reference, ULONG* logicalStatus, ULONG* physicalStatus, VARIANT_BOOL* hasLocalDetail,
                           BSTR* localDetail, BSTR* error) noexcept override;
    STDMETHODIMP FmsIdentify(BSTR reference, BSTR* vendor, BSTR* modelName, BSTR* revision,
                             BSTR* error) noexcept override;
    STDMETHODIMP FmsRead(BSTR reference, ULONG index, VARIANT_BOOL hasSubIndex, ULONG subIndex, BSTR* data,
                         BSTR* error) noexcept override;
    STDMETHODIMP FmsWrite(BSTR reference, ULONG index, VARIANT_BOOL hasSubIndex, ULONG subIndex, BSTR data,
                          BSTR* error) noexcept override;
    STDMETHODIMP FmsDefineVariableList(BSTR reference, BSTR accessProtection, VARIANT_BOOL hasByteArray, BSTR byteArray,
                                       ULONG listCount, VARIANT vVariableListItems, VARIANT_BOOL hasListName,
                                       BSTR listName, ULONG* index, BSTR* error) noexcept override;
    STDMETHODIMP FmsDeleteVariableList(BSTR reference, VARIANT vAccessSpecificationVL, BSTR* error) noexcept override;
    STDMETHODIMP FmsGetOd(BSTR reference, VARIANT_BOOL allAttributes, VARIANT_BOOL startFlag, ULONG eAccessType,
                          VARIANT vAccessSpecificationOd, VARIANT_BOOL* moreFollows, BYTE* numberOfObjectDescriptions,
                          BSTR* objectDescriptions, BSTR* error) noexcept override;
    STDMETHODIMP FmsGenericInitiateDownloadSequence(BSTR reference, VARIANT vAccessSpecificationDomain,
                                                    BSTR* error) noexcept override;
    STDMETHODIMP FmsGenericDownloadSegment(BSTR reference, VARIANT_BOOL moreFollows, VARIANT vAccessSpecificationDomain,
                                           BSTR data, BSTR* error) noexcept override;
    STDMETHODIMP FmsGenericTerminateDownloadSequence(BSTR reference, VARIANT vAccessSpecificationDomain,
                                                     VARIANT_BOOL* hasFinalResult, VARIANT_BOOL* finalResult,
                                                     BSTR* error) noexcept override;

protected:
    CqvFDT_FFH1ConnectionImpl();
    ~CqvFDT_FFH1ConnectionImpl() = default;

    // The device has accepted the Initiate that follows a connect, and parameter requests can be made.
    virtual void OnDeviceOpened() = 0;

private:
    std::unique_ptr<CqvFDT_BaseProtocolImpl> CreateProtocol() const override;
    std::wstring CreateAbortRequest(const std::wstring& reference) const override;
    void OpenDevice(DWORD timeoutMs) override;
    void CloseDevice() override;
    bool ReopenDevice() override;
    void ForgetDevice() noexcept override { m_fmsReferences.clear(); }
    std::wstring DeviceReference() override;

    FFH1TransactRequestInfo InitiateRequest() const;
    FFH1TransactResponseInfo ServiceTransaction(const FFH1TransactRequestInfo& request);
    FFH1TransactResponseInfo ParseServiceResponse(const std::wstring& xml);
    void FollowReference(const FFH1TransactResponseInfo& response);

    // These throw a ServiceFailure for anything but the expected answer.
    template <class Response>
    Response FmsTransaction(const FFH1TransactRequestInfo& request);
    void ConfirmedFmsTransaction(const FFH1TransactRequestInfo& request, ResponseType confirmation);
    template <class Response, class Request>
    Response SmTransaction(const Request& request);

    std::vector<std::wstring> m_fmsReferences;  // oldest first
    Event m_noInitiatePending;
};
