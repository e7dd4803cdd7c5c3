#pragma once

#include <string>

// The document in which a service element travels, in either direction.
inline std::wstring TransactionDocument(const std::wstring& element) {
    return L"<?xml version=\"1.0\"?>\n"
           L"<FDT xmlns=\"x-schema:FdtFFH1CommunicationSchema.xml\"\n"
           L"    xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"\n"
           L"    xmlns:fftypes=\"x-schema:FdtFFDataTypesSchema.xml\"\n"
           L"    xmlns:fms=\"x-schema:FdtFFFmsSchema.xml\">\n" +
           element + L"\n</FDT>\n";
}

// A service element with the communication reference "R".
inline std::wstring ServiceDocument(const std::wstring& name, const std::wstring& attributes = {},
                                    const std::wstring& content = {}) {
    return TransactionDocument(L"<" + name + L" fftypes:communicationReference='R' " + attributes + L">" + content +
                               L"</" + name + L">");
}
