#include "dtm/documents/InformationDocuments.h"

#include <algorithm>

#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/FdtNames.h"
#include "support/Files.h"
#include "support/xml/XmlBuilding.h"

namespace {

constexpr wchar_t kInformationNamespace[] = L"x-schema:DTMInformationSchema.xml";
constexpr wchar_t kDeviceTypes[] = L"FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType";
constexpr wchar_t kSchemaFolder[] = L"FDT XML Schemas";

// A DTM that defines one of these parameters fills the deviceTypeInformation of its device types from it.
constexpr ParameterId kTypeInformationFile = 102;
constexpr ParameterId kTypeInformationText = 213;

void AddExternalDocuments(const XmlDocument& info, IqvFdtExtDocument& documents) {
    for (const XmlNode& deviceType : SelectNodes(info, kDeviceTypes)) {
        const XmlNode list = SelectNode(deviceType, L"fdt:DtmDocuments");
        if (!list) continue;
        const Bstr id(GetXmlValueBSTROpt(deviceType, L"@dtmDevTypeID").value_or(L""));
        const auto add = [&](auto fetch, auto insert) {
            Bstr fragment;
            (documents.*fetch)(fragment.Receive(), id);
            if (SysStringLen(fragment)) insert(list, fragment.Text(), kDataTypesNamespace);
        };
        add(&IqvFdtExtDocument::GetDocuments, AppendXmlFragment);
        add(&IqvFdtExtDocument::GetDeviceIcon, InsertXmlFragmentBefore);
        add(&IqvFdtExtDocument::GetDeviceBitmap, InsertXmlFragmentAfter);
    }
}

// Each one once, in the order of its first appearance.
std::vector<std::wstring> BusCategoriesOf(const XmlDocument& info) {
    std::vector<std::wstring> categories;
    for (const XmlNode& node : SelectNodes(info, kDeviceTypes + std::wstring(L"/fdt:BusCategories/fdt:BusCategory"))) {
        const std::wstring category = GetXmlValueBSTROpt(node, L"@busCategory").value_or(L"");
        if (!category.empty() && !std::ranges::count(categories, category)) categories.push_back(category);
    }
    return categories;
}

// Protocol schemas that are installed beside the DLL stand in one folder for each bus category.
void AddSchemaPaths(const XmlDocument& info) {
    const std::wstring folder = Module::Folder() + kSchemaFolder;
    if (!FolderExists(folder)) return;
    std::wstring paths;
    for (const std::wstring& category : BusCategoriesOf(info)) {
        paths += FormatBSTR(L"<DtmSchemaPath xmlns:fdt=\"%s\" fdt:busCategory=\"%s\" fdt:path=\"%s\" />",
                            kDataTypesNamespace, EscapeXmlAttributeText(category),
                            EscapeXmlAttributeText(JoinPath(folder, category)));
    }
    const XmlNode dtmInfo = RequireNode(info, L"FDT/DtmInfo");
    InsertXmlFragmentBefore(RequireNode(dtmInfo, L"DtmDeviceTypes"), L"<DtmSchemaPaths>" + paths + L"</DtmSchemaPaths>",
                            kInformationNamespace);
    XmlNode removed;
    if (const XmlNode example = SelectNode(dtmInfo, L"comment()")) dtmInfo->removeChild(example.Get(), &removed);
}

// The attributes that a template must have, with their values.
using TemplateKey = std::vector<std::pair<const wchar_t*, std::wstring>>;

// The better key comes first.
std::vector<TemplateKey> TemplateKeysOf(const XmlDocument& request) {
    const XmlNode deviceType = SelectNode(request, L"//FDT/fdt:DtmDeviceType");
    if (!deviceType) return {};
    const auto read = [&](const wchar_t* query) { return GetXmlValueBSTROpt(deviceType, query).value_or(L""); };
    const std::wstring name = read(L"fdt:VersionInformation/@name");
    const std::wstring vendor = read(L"fdt:VersionInformation/@vendor");
    const std::wstring version = read(L"fdt:VersionInformation/@version");
    const std::wstring id = GetXmlValueBSTROpt(deviceType, L"@nodeId").value_or(read(L"@deviceTypeId"));

    std::vector<TemplateKey> keys;
    if (!name.empty()) {
        TemplateKey& key = keys.emplace_back(TemplateKey{{L"@name", name}});
        if (!vendor.empty() && !version.empty()) key.insert(key.end(), {{L"@vendor", vendor}, {L"@version", version}});
    }
    if (!id.empty()) keys.push_back({{L"@devTypeId", id}});
    return keys;
}

// Null when no template fits.
XmlNode FindByKey(const XmlDocument& templates, const TemplateKey& key, const std::wstring& protocol) {
    for (const XmlNode& candidate : SelectNodes(templates, L"qv_FdtDevTypeIdentTemplates/qv_FdtDevTypeIdentTemplate")) {
        const auto has = [&](const auto& wanted) {
            return GetXmlValueBSTROpt(candidate, wanted.first) == wanted.second;
        };
        if (std::ranges::all_of(key, has) &&
            EqualsIgnoringCase(GetXmlValueBSTROpt(candidate, L"@busProtocolId").value_or(L""), protocol))
            return SelectNode(candidate, L"*");
    }
    return nullptr;
}

}  // namespace

void AddDeviceTypeInformation(const XmlDocument& info, const CqvFDT_ParameterHandlerImpl& parameters, bool fdt121) {
    const bool fromFile = parameters.HasParameter(kTypeInformationFile);
    if (!fromFile && !parameters.HasParameter(kTypeInformationText)) return;

    for (const XmlNode& deviceType : SelectNodes(info, L"//fdt:DtmDeviceType[@deviceTypeInformation]")) {
        const CFdtVariant value = parameters.GetValue(fromFile ? kTypeInformationFile : kTypeInformationText);
        if (value.vt != VT_BSTR) Throw(E_INVALIDARG);
        std::wstring text = TextOf(value.bstrVal);
        if (fromFile) text = text.empty() ? L" " : AnsiToBSTR(ReadFileBytes(text), CP_ACP);
        XmlSetAttribute(deviceType, L"deviceTypeInformation", text);
        if (!fromFile && fdt121) XmlSetAttribute(deviceType, L"deviceTypeInformationPath", text);
    }
}

void PostProcessDtmInfo(const XmlDocument& info, IqvFdtExtDocument& documents) {
    AddExternalDocuments(info, documents);
    AddSchemaPaths(info);
}

void ReplaceSupportedLanguages(const XmlDocument& info, IqvFdtTranslation& translation) {
    long count = 0;
    if (FAILED(translation.GetLanguageCount(&count)) || count == 0) return;
    for (const XmlNode& deviceType : SelectNodes(info, kDeviceTypes)) {
        const XmlNode languages = RequireNode(deviceType, L"fdt:SupportedLanguages");
        for (const XmlNode& builtIn : SelectNodes(languages, L"*")) {
            XmlNode removed;
            ThrowIfFailed(languages->removeChild(builtIn.Get(), &removed));
        }
        for (long index = 0; index < count; ++index) {
            long languageId = 0;
            ThrowIfFailed(translation.GetLanguageId(index, &languageId));
            XmlSetAttribute(XmlAppendNamespacedChild(languages, L"fdt:LanguageId", kDataTypesNamespace), L"languageId",
                            static_cast<ULONG>(languageId));
        }
    }
}

XmlNode FindIdentification(const XmlDocument& templates, const XmlDocument& request, const std::wstring& protocol) {
    for (const TemplateKey& key : TemplateKeysOf(request))
        if (XmlNode answer = FindByKey(templates, key, protocol)) return answer;
    return nullptr;
}
