#pragma once

#include "dtm/DtmContext.h"
#include "support/xml/qvFDTXMLHandlerImpl.h"

// A document from or for the frame, checked against its schemas; null when it cannot be loaded, for whatever reason.
inline XmlDocument LoadFrameDocument(DtmContext& dtm, std::wstring_view text) noexcept {
    XmlDocument document;
    Attempt([&] { document = dtm.XmlHandler().LoadXMLDocument(text); });
    return document;
}
