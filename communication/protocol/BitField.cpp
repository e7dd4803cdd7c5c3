#include "communication/protocol/BitField.h"

#include "platform/Error.h"
#include "support/DeviceEncoding.h"

CByteBuffer BitField::ReadFrom(std::span<const BYTE> pdu) const {
    if (!FitsIn(pdu.size())) Throw(E_INVALIDARG);
    if (length == 0) Throw(E_OUTOFMEMORY);
    CByteBuffer value(BytesFor(length));
    CopyBits(value, 0, length, pdu, offset);
    return value;
}

void BitField::WriteTo(std::span<BYTE> pdu, CByteBuffer value) const {
    if (!FitsIn(pdu.size())) Throw(E_INVALIDARG);
    if (length == 0 || value.size() > BytesFor(length)) Throw(E_OUTOFMEMORY);
    value.resize(BytesFor(length));
    if (const ULONG lastBits = length % CHAR_BIT; lastBits != 0 && value.back() >> lastBits != 0) Throw(E_OUTOFMEMORY);
    CopyBits(pdu, offset, length, value, 0);
}
