#include "support/StreamRecords.h"

#include "support/Hex.h"
#include "tests/common/Testing.h"

namespace {

ComPtr<IStream> StreamOf(const std::wstring& hex) {
    return CreateMemoryStream(HexBSTRToBytes(RemoveChars(hex, L" ")).value());
}

struct Encoding {
    decltype(&WriteVariantRecord) write;
    decltype(&ReadVariantRecord) read;
};
constexpr Encoding kPlain{WriteVariantRecord, ReadVariantRecord};
constexpr Encoding kExtended{WriteExtendedVariantRecord, ReadExtendedVariantRecord};
constexpr Encoding kArray{WriteArrayVariantRecord, ReadArrayVariantRecord};

TEST(StreamRecords, ValuesKeepTheirBytesInBothDirections) {
    const BYTE bytes[] = {0xAB, 0x01};
    const std::wstring texts[] = {L"A", L""};
    const struct {
        Encoding encoding;
        Variant value;
        const wchar_t* stored;
    } cases[] = {
        {kPlain, BYTE{7}, L"1100 07"},
        {kPlain, true, L"0B00 FFFF"},
        {kPlain, 35L, L"0300 23000000"},
        {kPlain, 1.5f, L"0400 0000C03F"},
        {kPlain, -2.0, L"0500 00000000000000C0"},
        {kPlain, L"A\x20AC", L"0800 06000000 4100 AC20 0000"},
        {kPlain, L"", L"0800 02000000 0000"},
        {kPlain, static_cast<const wchar_t*>(nullptr), L"0800 00000000"},
        {kPlain, {}, L"0000 02000000 0000"},
        {kExtended, MakeByteArray(bytes), L"1120 0A000000 4100 4200 3000 3100 0000"},
        {kExtended, MakeByteArray({}), L"1120 02000000 0000"},
        {kArray, MakeByteArray(bytes), L"1120 02000000 AB01"},
        {kArray, MakeTextArray(texts), L"0820 02000000 04000000 4100 0000 02000000 0000"},
        {kArray, MakeVariantArray({false, MakeVariantArray({BYTE{1}})}),
         L"0C20 02000000 0B00 0000 0C20 01000000 1100 01"},
    };
    for (const auto& [encoding, value, stored] : cases) {
        SCOPED_TRACE(Describe(value));
        const auto stream = CreateMemoryStream();
        encoding.write(stream.Get(), value);
        EXPECT_EQ(BytesToHexBSTR(ContentOf(stream.Get())), RemoveChars(stored, L" "));
        EXPECT_EQ(Describe(encoding.read(StreamOf(stored).Get())), Describe(value));
    }
}

TEST(StreamRecords, NoRecordHoldsAnObject) {
    ComPtr<IMoniker> object;
    ThrowIfFailed(CreateItemMoniker(L"!", L"item", &object));
    const std::pair<Encoding, Variant> cases[] = {{kPlain, object.Get()},
                                                  {kExtended, object.Get()},
                                                  {kArray, object.Get()},
                                                  {kArray, MakeVariantArray({7L, object.Get()})}};
    for (const auto& [encoding, value] : cases)
        EXPECT_EQ(THROWN_BY(encoding.write(CreateMemoryStream().Get(), value)), DISP_E_BADVARTYPE) << Describe(value);
}

TEST(StreamRecords, ARefusedStringLeavesThePositionWhereItBegan) {
    const std::pair<const wchar_t*, HRESULT> cases[] = {
        {L"01000000 00", E_FAIL},        {L"04000000 4100 0100", E_FAIL},    {L"06000000 4100 0000", E_FAIL},
        {L"00001000 4100 0000", E_FAIL}, {L"01001000 0000", E_ACCESSDENIED}, {L"0200", E_FAIL}};
    for (const auto& [record, error] : cases) {
        const auto stream = StreamOf(std::wstring(L"07000000") + record);
        ReadULong(stream.Get());
        EXPECT_EQ(THROWN_BY(ReadStringRecord(stream.Get())), error) << record;
        ULARGE_INTEGER position;
        stream->Seek({}, STREAM_SEEK_CUR, &position);
        EXPECT_EQ(position.QuadPart, 4u) << record;
    }
}

TEST(StreamRecords, ATextIsWrittenOnlyIfItCanBeReadBack) {
    const std::wstring longest(0x80000 - 1, L'x');
    const auto stream = CreateMemoryStream();
    WriteStringRecord(stream.Get(), longest);
    EXPECT_TRUE(ReadStringRecord(CreateMemoryStream(ContentOf(stream.Get())).Get()) == longest);
    EXPECT_EQ(THROWN_BY(WriteStringRecord(stream.Get(), longest + L"x")), E_ACCESSDENIED);
}

TEST(StreamRecords, AHostileRecordIsRefusedWithoutCreatingOrAllocating) {
    std::wstring bottomless;
    for (int i = 0; i < 20000; ++i) bottomless += L"0C20 01000000";
    const std::wstring stdPicture = L"0452E30B918FCE119DE300AA004BB851";
    const struct {
        Encoding encoding;
        std::wstring stored;
        HRESULT error;
    } cases[] = {
        {kPlain, L"0D00" + stdPicture, DISP_E_BADVARTYPE},
        {kExtended, L"0900" + stdPicture, DISP_E_BADVARTYPE},
        {kPlain, L"0100 02000000 0000", DISP_E_TYPEMISMATCH},
        {kArray, L"0520 FFFFFFFF 00", E_FAIL},
        {kArray, L"0C20 FFFFFF7F 1100 01", E_FAIL},
        {kArray, L"0E20 01000000", E_INVALIDARG},
        {kArray, L"0D20 01000000 0D00" + stdPicture, DISP_E_BADVARTYPE},
        {kArray, L"0C20 02000000 0300 07000000 0900" + stdPicture, DISP_E_BADVARTYPE},
        {kArray, L"0D00 00000000000000000000000000000000", DISP_E_BADVARTYPE},
        {kPlain, L"0000 00000000", E_FAIL},  // a missing text, which only a VT_BSTR can have
        {kExtended, L"1120 00000000", E_FAIL},
        {kArray, bottomless + L"1100 01", E_FAIL},
    };
    for (const auto& [encoding, stored, error] : cases)
        EXPECT_EQ(THROWN_BY(encoding.read(StreamOf(stored).Get())), error) << stored.substr(0, 40);
}

}  // namespace
