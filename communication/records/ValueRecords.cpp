#include "communication/records/ValueRecords.h"

#include "communication/records/RecordLayout.h"

RecordLayout SqvFDT_FF_FmsVariableName::Layout() {
    return {L"<fms:VariableName {0} />", Attribute(L"fdt:name", name)};
}

RecordLayout SqvFDT_FF_FmsVariableListName::Layout() {
    return {L"<fms:VariableListName {0} />", Attribute(L"fdt:name", name)};
}

RecordLayout SqvFDT_FF_FmsDomainName::Layout() {
    return {L"<fms:DomainName {0} />", Attribute(L"fdt:name", name)};
}

RecordLayout SqvFDT_FF_FmsEventName::Layout() {
    return {L"<fms:EventName {0} />", Attribute(L"fdt:name", name)};
}

RecordLayout SqvFDT_FF_FmsPiName::Layout() {
    return {L"<fms:PiName {0} />", Attribute(L"fdt:name", name)};
}

RecordLayout SqvFDT_FF_FmsStartIndex::Layout() {
    return {L"<fms:StartIndex {0} />", Attribute(L"fdt:index", index)};
}

RecordLayout SqvFDT_FF_SubIndex::Layout() {
    return {L"<fftypes:SubIndex {0} />", Attribute(L"subIndex", subIndex)};
}

RecordLayout SqvFDT_FF_Index::Layout() {
    return {L"<fftypes:Index  {0 }{1} {2} />", Attribute(L"fdt:readAccess", readAccess, Packed::Always, true),
            Attribute(L"fdt:writeAccess", writeAccess, Packed::Always, true), Attribute(L"fdt:index", index)};
}

RecordLayout SqvFDT_FF_IndexList::Layout() {
    return {L"<fftypes:IndexList {0}>\n{1\n}\n</fftypes:IndexList>", Attribute(L"listCount", listCount),
            OneOrMore(entries)};
}

RecordLayout SqvFDT_FF_DataLinkAddress::Layout() {
    return {L"<fftypes:DataLinkAddress {0} {1} {2} />", Attribute(L"linkId", linkId), Attribute(L"nodeId", nodeId),
            Attribute(L"selector", selector)};
}

RecordLayout SqvFDT_FF_VfdTag::Layout() {
    return {L"<fftypes:VfdTag  {0 }{1} {2} />", Attribute(L"fdt:readAccess", readAccess, Packed::Always),
            Attribute(L"fdt:writeAccess", writeAccess, Packed::Always), Attribute(L"vfdTag", vfdTag)};
}

RecordLayout SqvFDT_FF_FmsAccessSpecificationVar::Layout() {
    return {L"<fms:AccessSpecificationVar>\n\t{0}\n</fms:AccessSpecificationVar>", Child(index)};
}

RecordLayout SqvFDT_FF_FmsAccessSpecificationVL::Layout() {
    return {L"<fms:AccessSpecificationVL>\n\t{0}\n</fms:AccessSpecificationVL>", Choice(index, name)};
}

RecordLayout SqvFDT_FF_FmsAccessSpecificationDomain::Layout() {
    return {L"<fms:AccessSpecificationDomain>\n\t{0}\n</fms:AccessSpecificationDomain>", Choice(index, name)};
}

RecordLayout SqvFDT_FF_FmsAccessSpecificationOd::Layout() {
    return {L"<fms:AccessSpecificationOd>\n\t{0}\n</fms:AccessSpecificationOd>",
            Choice(index, variableName, variableListName, domainName, eventName, piName, startIndex)};
}

RecordLayout SqvFDT_FF_FmsVariableListItem::Layout() {
    return {L"<fms:VariableListItem>\n\t{0}\n</fms:VariableListItem>", Choice(index, variableName)};
}
