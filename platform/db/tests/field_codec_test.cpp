// Field values in record bytes, index-name parsing and the layer's key order: no engine needed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/IndexName.h"
#include "platform/db/KeyOrder.h"

namespace db {
namespace {

using namespace btrieve;

// Builds a minimal field definition named "F" for the codec calls. The offset defaults to 0, so
// the value starts the buffer unless a test places it elsewhere. Decimals matter only to scaled
// types such as money and decimal.
FieldDef Field(uint8_t type, uint16_t size, uint16_t offset = 0, uint8_t decimals = 0) {
    FieldDef f;
    f.name = "F";
    f.type = type;
    f.size = size;
    f.offset = offset;
    f.decimals = decimals;
    return f;
}

TEST(FieldCodecTest, StringsArePaddedOrTerminatedAndReadBackWithoutPadding) {
    // The field covers bytes 1 to 6 of an eight-byte record filled with 0xAA, so bytes 0 and 7 act
    // as guards that show each write stays inside the field's width.
    FieldDef f = Field(kTypeString, 6, 1);
    std::vector<uint8_t> record(8, 0xAA);
    // With the padding flag set, the unused tail is filled with blanks, and ReadText strips them
    // again.
    WriteText(f, record.data(), "AB", true);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.data()) + 1, 6), "AB    ");
    EXPECT_EQ(record[0], 0xAA);
    EXPECT_EQ(record[7], 0xAA);
    EXPECT_EQ(ReadText(f, record.data()), "AB");

    // With the flag cleared, the tail is zero-filled instead, and the read stops at the first zero
    // byte.
    WriteText(f, record.data(), "AB", false);
    EXPECT_EQ(std::memcmp(record.data() + 1, "AB\0\0\0\0", 6), 0);
    EXPECT_EQ(ReadText(f, record.data()), "AB");

    // Longer text is cut to the width; a full-width value has no terminator.
    WriteText(f, record.data(), "ABCDEFGH", false);
    // Eight characters written to a six-byte field keep "ABCDEF". The untouched guard at byte 7
    // shows that no terminator spilled past the field.
    EXPECT_EQ(ReadText(f, record.data()), "ABCDEF");
    EXPECT_EQ(record[7], 0xAA);
}

TEST(FieldCodecTest, NumbersDatesAndTimesRoundTrip) {
    struct Case {
        FieldDef field;
        double value;
    };
    const std::vector<Case> cases = {
        {Field(kTypeFloat, 8), -1234.5678},
        {Field(kTypeFloat, 4), 0.5},
        {Field(kTypeCurrency, 8), 1234.5678},
        {Field(kTypeMoney, 6, 0, 2), -42.25},
        {Field(kTypeDecimal, 5, 0, 3), 123.456},
        {Field(kTypeDate, 4), 45292},   // 2024-01-01
        {Field(kTypeDate, 4), -36522},  // 1800-01-01
        {Field(kTypeTime, 4), 0.75},    // 18:00
    };
    for (const Case& c : cases) {
        // Each case gets a fresh zeroed eight-byte buffer, which is as wide as the largest field
        // here. The type code is streamed on failure to identify the case.
        std::vector<uint8_t> record(8, 0);
        WriteNumber(c.field, record.data(), c.value);
        // Only tiny rounding differences pass, so each encoding must keep its value as given, e.g.
        // 123.456 in a five-byte decimal with three decimals.
        EXPECT_DOUBLE_EQ(ReadNumber(c.field, record.data()), c.value) << int(c.field.type);
    }
    // Dates keep only the day; day, month and year (16 bits) in that byte order.
    FieldDef date = Field(kTypeDate, 4);
    std::vector<uint8_t> record(4, 0);
    // The 0.75 fraction is a time of day. The date field drops it, so the same value reads back as
    // the whole day 45292.
    WriteDateTime(date, record.data(), 45292.75);
    EXPECT_EQ(record, (std::vector<uint8_t>{1, 1, 0xE8, 0x07}));
    EXPECT_EQ(ReadDateTime(date, record.data()), 45292);
}

TEST(FieldCodecTest, EmptyDateReadsAsZero) {
    FieldDef date = Field(kTypeDate, 4);
    std::vector<uint8_t> record(4, 0);
    // An all-zero date reads as the empty date 0 rather than raising, and writing 0 stores bytes
    // that IsZero recognises.
    EXPECT_EQ(ReadDateTime(date, record.data()), 0);
    WriteDateTime(date, record.data(), 0);
    EXPECT_TRUE(IsZero(date, record.data()));
}

TEST(FieldCodecTest, IntegersRefuseValuesOutsideTheirRange) {
    struct Case {
        FieldDef field;
        int64_t value;
        bool ok;
    };
    // The byte width sets the signed range: one byte covers -128 to 127, two bytes -32768 to
    // 32767, and four bytes reach 2147483647. Unsigned binary starts at 0.
    const std::vector<Case> cases = {
        {Field(kTypeInteger, 2), 32767, true},        {Field(kTypeInteger, 2), -32768, true},
        {Field(kTypeInteger, 2), 32768, false},       {Field(kTypeInteger, 2), -32769, false},
        {Field(kTypeInteger, 1), -128, true},         {Field(kTypeInteger, 1), 128, false},
        {Field(kTypeInteger, 4), 2147483647, true},   {Field(kTypeInteger, 4), 2147483648LL, false},
        {Field(kTypeUnsignedBinary, 2), 65535, true}, {Field(kTypeUnsignedBinary, 2), -1, false},
    };
    for (const Case& c : cases) {
        // Pre-filling with 0x11 lets a refused write be shown to leave every byte of the record
        // untouched.
        std::vector<uint8_t> record(8, 0x11);
        if (c.ok) {
            WriteInteger(c.field, record.data(), c.value);
            EXPECT_EQ(ReadInteger(c.field, record.data()), c.value);
        } else {
            EXPECT_THROW(WriteInteger(c.field, record.data(), c.value), EDatabaseError) << c.value;
            EXPECT_EQ(record, std::vector<uint8_t>(8, 0x11)) << "nothing written for " << c.value;
        }
    }
    std::vector<uint8_t> record(2, 0);
    try {
        WriteInteger(Field(kTypeInteger, 2), record.data(), 70000);
        FAIL();
    } catch (const EDatabaseError& e) {
        // The message names the value, the field and the range derived from the field's two-byte
        // width.
        EXPECT_STREQ(e.what(), "70000 is not a valid value for field 'F'. The allowed range is -32768 to 32767");
    }
}

TEST(IndexNameTest, TheNumberSelectsTheIndex) {
    struct Case {
        const char* name;
        int number;
    };
    const std::vector<Case> cases = {
        {" 0 - EmpNo", 0},
        {"0 - EmpNo", 0},
        {"1 - EmpNo + ADETPayCode", 1},
        {" 1 - AppId+UserId", 1},
        {"0 - repid+property", 0},
        {"10 - EmpNo+CalcDate", 10},
        {"3", 3},
        {"  2-FstName", 2},
    };
    for (const Case& c : cases) {
        // The leading number selects the index. Leading blanks are skipped, and everything after
        // the dash is ignored.
        auto n = ParseIndexNumber(c.name);
        ASSERT_TRUE(n.has_value()) << c.name;
        EXPECT_EQ(*n, c.number) << c.name;
    }
    // No number is found for empty text, for a name without a leading number, for a dash with no
    // number, or for digits run straight into other characters.
    for (const char* bad : {"", "EmpNo", " - EmpNo", "1x - EmpNo"}) EXPECT_FALSE(ParseIndexNumber(bad)) << bad;

    // Numbers below 10 get one leading blank so names line up at width two. Field names are joined
    // with '+' and no spaces.
    EXPECT_EQ(FormatIndexName(0, {"EmpNo"}), " 0 - EmpNo");
    EXPECT_EQ(FormatIndexName(10, {"EmpNo", "CalcDate", "PayCode"}), "10 - EmpNo+CalcDate+PayCode");
    // Splits on ';', trims the blanks around each name and drops the empty entry left by the
    // trailing separator.
    EXPECT_EQ(SplitIndexFieldNames(" LOC_ID; TERM_ADDR ;"), (std::vector<std::string>{"LOC_ID", "TERM_ADDR"}));
}

TEST(KeyOrderTest, SegmentsCompareByTypeAndFlags) {
    // Fills two zeroed 16-byte records through the given setters and returns the sign of
    // CompareSegment: negative when a sorts first, zero when the two are equal.
    auto compare = [](const FieldDef& f, uint16_t flags, auto setA, auto setB) {
        std::vector<uint8_t> a(16, 0), b(16, 0);
        setA(a.data());
        setB(b.data());
        return CompareSegment(f, flags, a.data(), b.data());
    };
    FieldDef text = Field(kTypeString, 6);
    // Trailing blanks and zeros do not count; the line feed marker sorts before printable text.
    EXPECT_EQ(compare(
                  text, 0, [&](uint8_t* r) { WriteText(text, r, "AB", true); },
                  [&](uint8_t* r) { WriteText(text, r, "AB", false); }),
              0);
    EXPECT_LT(compare(
                  text, 0, [&](uint8_t* r) { WriteText(text, r, "\n", true); },
                  [&](uint8_t* r) { WriteText(text, r, "0", true); }),
              0);
    // With kKeyCaseInsensitive, letters compare without regard to case, so "abc" and "ABC" are one
    // key.
    EXPECT_EQ(compare(
                  text, kKeyCaseInsensitive, [&](uint8_t* r) { WriteText(text, r, "abc", true); },
                  [&](uint8_t* r) { WriteText(text, r, "ABC", true); }),
              0);
    // Without the flag, lowercase sorts after uppercase.
    EXPECT_GT(compare(
                  text, 0, [&](uint8_t* r) { WriteText(text, r, "abc", true); },
                  [&](uint8_t* r) { WriteText(text, r, "ABC", true); }),
              0);
    FieldDef integer = Field(kTypeInteger, 2);
    EXPECT_LT(compare(
                  integer, 0, [&](uint8_t* r) { WriteInteger(integer, r, -5); },
                  [&](uint8_t* r) { WriteInteger(integer, r, 3); }),
              0);
    // kKeyDescending reverses the integer order, so -5 now sorts after 3.
    EXPECT_GT(compare(
                  integer, kKeyDescending, [&](uint8_t* r) { WriteInteger(integer, r, -5); },
                  [&](uint8_t* r) { WriteInteger(integer, r, 3); }),
              0);
    FieldDef date = Field(kTypeDate, 4);
    EXPECT_LT(compare(
                  date, 0, [&](uint8_t* r) { WriteDateTime(date, r, 45000); },  // 2023
                  [&](uint8_t* r) { WriteDateTime(date, r, 45292); }),          // 2024
              0);

    // The extremes bound every value in index order, descending segments included.
    for (uint16_t flags : {uint16_t{0}, kKeyDescending}) {
        // Low and high sentinels from FillSegmentExtreme must sort outside a sample value in the
        // segment's own order. Under kKeyDescending the bytes that count as extreme therefore
        // flip.
        for (const FieldDef& f : {text, integer, date, Field(kTypeFloat, 8), Field(kTypeCurrency, 8)}) {
            std::vector<uint8_t> low(16, 0), high(16, 0), value(16, 0);
            FillSegmentExtreme(f, flags, low.data(), false);
            FillSegmentExtreme(f, flags, high.data(), true);
            // Text fields get "ZZZ", dates get a valid day, and the other numbers get a negative
            // value so sign handling is exercised.
            if (KindOf(f) == ValueKind::Text)
                WriteText(f, value.data(), "ZZZ", true);
            else
                WriteNumber(f, value.data(), KindOf(f) == ValueKind::Date ? 45292 : -12345);
            EXPECT_LT(CompareSegment(f, flags, low.data(), value.data()), 0) << int(f.type) << " " << flags;
            EXPECT_GT(CompareSegment(f, flags, high.data(), value.data()), 0) << int(f.type) << " " << flags;
        }
    }
}

}  // namespace
}  // namespace db
