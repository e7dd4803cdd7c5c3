#include "communication/records/FmsErrorRecords.h"

#include "communication/records/RecordLayout.h"
#include "support/xml/XmlQuery.h"

RecordLayout FDT::SqvFDT_FDT_EnumeratorEntry::Layout() {
    return {L"<fdt:EnumeratorEntry {0} {1} {2} />", Attribute(L"index", index), Attribute(L"name", name),
            Attribute(L"descriptor", descriptor)};
}

RecordLayout SqvFDT_FF_FmsErrorDescription::Layout() {
    return {L"<fms:ErrorDescription>\n\t{0}\n\t{1}\n</fms:ErrorDescription>", Child(firstEntry),
            SecondChild(secondEntry)};
}

RecordLayout SqvFDT_FF_FmsErrorInfo::Layout() {
    return {L"<fms:ErrorInfo {0} {1} {2 }{3}>\n\t{4| }\n</fms:ErrorInfo>",
            Attribute(L"errorClass", errorClass),
            Attribute(L"errorCode", errorCode),
            Attribute(L"additionalCode", additionalCode, Packed::Last),
            Attribute(L"additionalDescription", additionalDescription, Packed::Last),
            Child(errorDescription, Packed::Last)};
}

RecordLayout SqvFDT_FF_FmsCommonErrorType::Layout() {
    return {L"<fms:CommonErrorType>\n{0}\n</fms:CommonErrorType>", Child(errorInfo)};
}

RecordLayout SqvFDT_FF_FmsOdErrorType::Layout() {
    return {L"<fms:OdErrorType>\n{0}\n{1}\n</fms:OdErrorType>", Child(errorInfo), Child(index)};
}

bool SqvFDT_FF_FmsErrorDescription::ReadFromNode(const XmlNode& element) {
    return SelectNodes(element, firstEntry.ElementName()).size() == 2 && SqvFDT_BaseFF::ReadFromNode(element);
}
