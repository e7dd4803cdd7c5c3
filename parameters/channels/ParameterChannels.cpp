// Minimal process channels that stand for device parameters.

#include <algorithm>

#include "interfaces/Parameters.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "parameters/ParameterFlags.h"
#include "parameters/channels/qvFDT_ChannelContainerImpl.h"
#include "platform/Com.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

namespace {

// The toolkit's id for a device's process-data mapping.
constexpr ULONG kProcessDataMapping = 170;

bool IsProcessVariable(const std::wstring& privateProperties) {
    const XmlDocument properties = LoadXmlString(privateProperties);
    if (!properties) return false;
    const auto type = GetXmlValueBSTROpt(
        properties, L"PrivateProperties/Property[@name=\"PrivateProperties\"]/Property[@name=\"varType\"]/@value");
    return type == L"inputVar" || type == L"outputVar";
}

std::vector<XmlNode> ReferencesTo(const std::wstring& stringId, const XmlDocument& mapping) {
    auto references = SelectNodes(mapping, L"PdoList/Pdo/ParamRef");
    std::erase_if(references, [&](const XmlNode& node) { return GetXmlValueBSTROpt(node, L"@stringId") != stringId; });
    return references;
}

}  // namespace

CFdtVariant CqvFDT_ChannelContainerImpl::ChannelParameterInfo(ULONG parameterId, ULONG mask) const {
    CFdtVariant value;
    const auto info = Require<IqvFdtParameterInfo>(ControllingUnknown());
    if (FAILED(info->GetInfo(CFdtVariant(parameterId), CFdtVariant(mask), value.Receive()))) return {};
    return value;
}

std::wstring CqvFDT_ChannelContainerImpl::ChannelParameterText(ULONG parameterId, ULONG mask) const {
    const CFdtVariant value = ChannelParameterInfo(parameterId, mask);
    return value.vt == VT_BSTR ? TextOf(value.bstrVal) : std::wstring();
}

XmlDocument CqvFDT_ChannelContainerImpl::GetChannelAddress(ULONG parameterId, bool force) const {
    if (TryConvert<ULONG>(ChannelParameterInfo(parameterId, PARINFO_KIND)) != PARAM_KIND_DEVICE) return nullptr;
    const std::wstring properties = ChannelParameterText(parameterId, PARINFO_PRIVATE_PROPERTIES);
    if (properties.empty() || !(force || IsProcessVariable(properties))) return nullptr;
    return LoadXmlString(ChannelParameterText(parameterId, PARINFO_ADDRESS));
}

void CqvFDT_ChannelContainerImpl::EnsureChannel(ULONG parameterId, const std::wstring& name, const XmlDocument& address,
                                                CFdtVariant index) {
    const auto canBuild = [&](const XmlNode& protocolId) { return HasProtocolBuilder(TextContentOf(protocolId)); };
    if (FindChannel(name) || std::ranges::none_of(SelectNodes(address, L"AddressInformation/Protocol/@id"), canBuild))
        return;

    SMinProcChannel record;
    record.name = name;
    record.first = std::move(index);
    const auto channels = RequireChannels(E_FAIL);
    channels->Add({.name = name, .classId = CLSID_MinimalChannel, .value = parameterId});
    channels->Attach(name, record, ControllingUnknown());
}

void CqvFDT_ChannelContainerImpl::BuildChannelName(ULONG parameterId) {
    if (const XmlDocument address = GetChannelAddress(parameterId, /*force=*/false))
        EnsureChannel(parameterId, L"Channel_" + ChannelParameterText(parameterId, PARINFO_STRING_ID), address, {});
}

void CqvFDT_ChannelContainerImpl::MapProcessDataChannels() {
    const XmlDocument mapping = LoadXmlString(ChannelParameterText(kProcessDataMapping, PARINFO_VALUE));
    if (!mapping) return;

    const auto info = Require<IqvFdtParameterInfo>(ControllingUnknown());
    CFdtVariant answer;
    ThrowIfFailed(info->GetParameterCount(answer.Receive()));
    for (ULONG position = 0, count = VariantToULong(answer); position < count; ++position) {
        ThrowIfFailed(info->GetParameterId(CFdtVariant(position), answer.Receive()));
        const ULONG id = VariantToULong(answer);
        const std::wstring stringId = ChannelParameterText(id, PARINFO_STRING_ID);
        const auto references = ReferencesTo(stringId, mapping);
        const XmlDocument address = references.empty() ? nullptr : GetChannelAddress(id, /*force=*/true);
        for (size_t i = 0; address && i < references.size(); ++i) {
            const std::wstring suffix = references.size() > 1 ? L"_MappingIndex_" + std::to_wstring(i) : L"";
            EnsureChannel(id, L"Channel_" + stringId + suffix, address,
                          GetXmlValueBSTROpt(references[i], L"@index").value_or(L""));
        }
    }
}
