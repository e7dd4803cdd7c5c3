// The device's place on the bus, as the frame reads and sets it in the parameter document.

#include "communication/protocol/BusInformationFormat.h"
#include "communication/protocol/qvFDT_FFH1ProtocolImpl.h"
#include "parameters/ParameterIds.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

std::wstring CqvFDT_FFH1ProtocolImpl::GetBusInformation() {
    const auto number = [this](ParameterId id) { return Converted(GetDataSetValue(id), VT_UI2).uiVal; };
    const auto text = [this](ParameterId id) { return VariantToBSTR(GetDataSetValue(id)); };

    // Written whole: a low byte would name another device, and a node above 255 is refused when it comes back.
    const USHORT node = number(par::FmsNodeId);
    const USHORT link = number(par::FmsLinkId);
    const std::wstring deviceId = text(par::Device);
    std::wstring tag = text(par::FmsTag);
    if (tag.empty()) tag = text(par::Tag);

    const std::wstring oneLine = RemoveChars(kBusInformationFormat, L"\n");
    return FormatBSTR(oneLine.c_str(), node, EscapeXmlAttributeText(deviceId), EscapeXmlAttributeText(tag), node, link);
}

void CqvFDT_FFH1ProtocolImpl::SetBusInformation(IUnknown* parameterDocument) {
    const XmlDocument document = Require<IXMLDOMDocument2>(parameterDocument, E_POINTER);
    const XmlNode vfd = RequireNode(document, L"FDT/DtmDevice/BusInformation/UserDefinedBus/ListOfH1NmaVfds/H1NmaVfd");

    // All four are read before the first is stored, so that a bad document changes nothing.
    const CFdtVariant node = GetXmlValueUI1(vfd, L"NMIB/DlmeBasic/DlmeBasicInfo/ThisNode/@thisNode");
    const CFdtVariant link = GetXmlValueUI2(vfd, L"NMIB/DlmeBasic/DlmeBasicInfo/ThisLink/@thisLink");
    const CFdtVariant deviceId = GetXmlValueBSTR(vfd, L"SMIB/AddressAssignment/fftypes:DeviceId/@devID");
    const CFdtVariant tag = GetXmlValueBSTR(vfd, L"SMIB/AddressAssignment/fftypes:PdTag/@fdt:tag");

    const auto store = [handler = Handler()](ParameterId id, const CFdtVariant& value) {
        ThrowIfFailed(handler->SetParameterValue(CFdtVariant(id), value));
    };
    store(par::FmsNodeId, node);
    store(par::FmsLinkId, link);
    store(par::Device, deviceId);
    store(par::FmsTag, tag);
}
