// The channels in XML: their share of a change document, their own documents, and references to them.

#include <algorithm>
#include <map>

#include "parameters/ParameterFlags.h"
#include "parameters/channels/qvFDT_ChannelContainerImpl.h"
#include "platform/Com.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr wchar_t kChannelElement[] = L"<Channel name =\"%s\" clsid =\"%s\"> \r\n\t%s </Channel> ";

constexpr wchar_t kBasicChannelDocument[] =
    L"<?xml version=\"1.0\"?>\n"
    L"<FDT xmlns=\"x-schema:FDTBasicChannelParameterSchema.xml\"\n"
    L"     xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">\n"
    L"    <FDTChannelType>\n"
    L"        <fdt:VersionInformation\n"
    L"            name=\"empty channel (unsupported protocol)\"\n"
    L"            vendor=\"Quorvel system\"\n"
    L"            version=\"$Revision: 24 $\"\n"
    L"            date=\"2008-08-06\"/>\n"
    L"    </FDTChannelType>\n"
    L"    <FDTBasicChannel fdt:tag=\"%s\" fdt:id=\"%s\" />\n"
    L"</FDT>";

constexpr wchar_t kReferences[] = L"<fdt:ChannelReferences> %s </fdt:ChannelReferences>";

constexpr wchar_t kModuleStart[] =
    L"\t<InternalChannel fdt:readAccess=\"1\" fdt:writeAccess=\"0\">\n"
    L"\t\t<Module moduleId=\"%d\" moduleTypeId=\"0\" slot=\"%d\" configurationData=\"\">\n"
    L"\t\t\t<fdt:VersionInformation\n\t\t\t  name=\"\"\n\t\t\t/>\n"
    L"\t\t\t\t<fdt:ChannelReferences>\n%s\n";
constexpr wchar_t kModuleEnd[] = L"\t\t\t\t</fdt:ChannelReferences>\n\t\t</Module>\n\t</InternalChannel>\n";
constexpr wchar_t kTopology[] =
    L"\t<InternalTopology fdt:readAccess=\"1\" fdt:writeAccess=\"0\">\n%s\n\t</InternalTopology>\n";

constexpr long kNoModule = -1;

std::wstring ReferenceTo(const ChannelEntry& entry) {
    return FormatBSTR(L"<fdt:ChannelReference idref = \"%s\" />", EscapeXmlAttributeText(entry.name));
}

std::wstring WrapUnlessEmpty(const wchar_t* format, const std::wstring& content) {
    return content.empty() ? content : FormatBSTR(format, content);
}

struct ListedChannel {
    std::wstring name;
    std::wstring classId;
    XmlNode parameters;

    bool Describes(const ChannelEntry& entry) const {
        return name == entry.name && classId == GuidToBSTR(entry.classId);
    }
};

std::vector<ListedChannel> ChannelsListedIn(const XmlDocument& document) {
    std::vector<ListedChannel> channels;
    for (const XmlNode& node : SelectNodes(document, L"ChannelCollection/Channel")) {
        const auto name = GetXmlValueBSTROpt(node, L"@name");
        const auto classId = GetXmlValueBSTROpt(node, L"@clsid");
        if (name && classId) channels.push_back({*name, *classId, SelectNode(node, L"PARAMETERS")});
    }
    return channels;
}

void HandOverParameters(const ChannelEntry& entry, const XmlNode& parameters) {
    if (const auto channel = entry.Offers<IqvFdtChannelParameterText>(); channel && parameters)
        channel->SetParameterText(Bstr(L"<?xml version=\"1.0\"?> \r\n" + XmlOf(parameters)));
}

}  // namespace

STDMETHODIMP CqvFDT_ChannelContainerImpl::SetPersistFlag(VARIANT_BOOL modified) noexcept {
    m_channelsModified = modified != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CqvFDT_ChannelContainerImpl::WriteChannelCollection(BSTR* text) noexcept try {
    RETURN_IF_NULL(text, E_POINTER);
    if (!m_channelsModified) return S_OK;
    std::wstring collection = L"<ChannelCollection> ";
    for (const ChannelEntry& entry : ChannelEntries()) {
        Bstr parameters;
        if (const auto channel = entry.Offers<IqvFdtChannelParameterText>())
            channel->GetParameterText(parameters.Receive());
        collection += FormatBSTR(kChannelElement, EscapeXmlAttributeText(entry.name), GuidToBSTR(entry.classId),
                                 parameters.Text());
    }
    *text = Bstr(collection + L"</ChannelCollection> ").Detach();
    return S_OK;
}
CATCH_AS_HRESULT

// Another instance has stored these channels already, so nothing is marked. One that fails does not stop the others.
STDMETHODIMP CqvFDT_ChannelContainerImpl::ReadChannelCollection(BSTR text) noexcept try {
    const XmlDocument document = LoadXmlString(TextOf(text));
    RETURN_IF_NULL(document, E_FAIL);
    const auto listed = ChannelsListedIn(document);

    for (const ChannelEntry& entry : ChannelEntries())
        if (std::ranges::none_of(listed, [&](const ListedChannel& channel) { return channel.Describes(entry); }))
            Attempt([&] { RemoveUnusedChannel(entry.name); });

    for (const ListedChannel& channel : listed)
        Attempt([&] {
            if (AddChannel(channel.name, channel.classId))
                HandOverParameters(FindChannel(channel.name).value(), channel.parameters);
        });
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::GetChannelDocument(BSTR name, BSTR, BSTR, BSTR* document) noexcept try {
    RETURN_IF_NULL(document, E_INVALIDARG);
    *document = nullptr;
    if (OwnerState() < dsINITIALIZED) return S_FALSE;
    const auto entry = FindChannel(TextOf(name));
    RETURN_IF_NULL(entry, E_INVALIDARG);
    const std::wstring tag = ChannelParameterText(entry->value, PARINFO_NAME);
    *document = Bstr(FormatBSTR(kBasicChannelDocument, tag.empty() ? L"no name" : EscapeXmlAttributeText(tag),
                                EscapeXmlAttributeText(entry->name)))
                    .Detach();
    return S_OK;
}
CATCH_AS_HRESULT

// The basic document holds nothing that could be set.
STDMETHODIMP CqvFDT_ChannelContainerImpl::SetChannelDocument(BSTR, BSTR, BSTR, BSTR, VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    return S_FALSE;
}

STDMETHODIMP CqvFDT_ChannelContainerImpl::GetChannelReferencesDocument(BSTR* text) noexcept try {
    RETURN_IF_NULL(text, E_POINTER);
    *text = nullptr;
    std::wstring references;
    for (const ChannelEntry& entry : ChannelEntries()) references += ReferenceTo(entry);
    if (!references.empty()) *text = Bstr(FormatBSTR(kReferences, references)).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

CqvFDT_ChannelContainerImpl::ChannelReferences CqvFDT_ChannelContainerImpl::GetChannelReferences() const {
    std::wstring references;
    std::map<long, std::wstring> modules;
    for (const ChannelEntry& entry : ChannelEntries()) {
        if (entry.IsMinimal()) continue;
        long index = kNoModule;
        if (const auto module = entry.Offers<IqvFdtChannelModule>()) ThrowIfFailed(module->GetModuleIndex(&index));
        if (index == kNoModule)
            references += ReferenceTo(entry);
        else if (modules.contains(index))
            modules[index] += ReferenceTo(entry);
        else
            modules[index] = FormatBSTR(kModuleStart, index, index, ReferenceTo(entry));
    }

    std::wstring topology;
    for (const auto& [index, module] : modules) topology += module + kModuleEnd;
    return {WrapUnlessEmpty(kReferences, references), WrapUnlessEmpty(kTopology, topology)};
}
