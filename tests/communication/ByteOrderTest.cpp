#include "communication/protocol/ByteOrder.h"

#include "communication/protocol/BitField.h"
#include "tests/common/Testing.h"

namespace {

TEST(BitField, CountsBitsFromTheLeastSignificantOfTheFirstByte) {
    CByteBuffer pdu{0x0F, 0x00, 0xF0};
    const BitField field{4, 16};
    field.WriteTo(pdu, {0x12, 0x34});
    EXPECT_EQ(BytesToHexBSTR(pdu), L"2F41F3");
    EXPECT_EQ(BytesToHexBSTR(field.ReadFrom(pdu)), L"1234");

    for (const BitField outside : {BitField{9, 16}, BitField{0xFFFFFFF8, 16}}) {
        EXPECT_EQ(THROWN_BY(outside.ReadFrom(pdu)), E_INVALIDARG);
        EXPECT_EQ(THROWN_BY(outside.WriteTo(pdu, {0})), E_INVALIDARG);
    }
}

TEST(ByteOrder, ReversesEachNumberThatTheTypeInformationDescribes) {
    const struct {
        std::wstring type;
        HRESULT result;
        const wchar_t* buffer;
    } cases[] = {
        {L"<Simple bitPosition='8' bitLength='32'/>", S_OK, L"010504030206"},
        {L"<Array elementCount='2'><Struct><Simple bitPosition='0' bitLength='8'/>"
         L"<Simple bitPosition='8' bitLength='16'/></Struct></Array>",
         S_OK, L"010302040605"},
        {L"<Struct bitPosition='8'><Simple bitPosition='8' bitLength='16'/>"
         L"<Simple bitPosition='24' bitLength='12'/></Struct>",
         S_OK, L"010302040506"},
        {L"<Simple bitPosition='24' bitLength='32'/>", E_INVALIDARG, L"010203040506"},
        {L"<Array elementCount='4294967295'><Simple bitLength='16'/></Array>", E_INVALIDARG, L"010203040506"},
        {L"<Simple/>", E_UNEXPECTED, L"010203040506"},
        {L"", E_POINTER, L"010203040506"},
    };
    for (const auto& [type, result, expected] : cases) {
        SCOPED_TRACE(ToAnsi(type));
        CByteBuffer buffer{1, 2, 3, 4, 5, 6};
        const auto document = LoadXmlString(L"<TypeInformation>" + type + L"</TypeInformation>");
        EXPECT_EQ(THROWN_BY(ReverseByteOrder(document, buffer)), result);
        EXPECT_EQ(BytesToHexBSTR(buffer), expected);
    }
}

}  // namespace
