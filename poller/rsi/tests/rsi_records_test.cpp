/*
 * Checks the RSI record builders against fixed hex strings: the time encoding, the display and
 * user messages, the extended user record, and the swap of password fields in the setup record.
 * Small helpers turn bytes into uppercase hex text, so each expectation can be written as hex and
 * compared in one step.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "poller/rsi/RsiRecords.h"

namespace {

using namespace poller;

// Each byte becomes two uppercase digits, high nibble first; for example 0x3D gives "3D" and 0x04
// gives "04".
std::string Hex(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Lets a fixed-size record be passed whole, with its size taken from the array type.
template <size_t N>
std::string Hex(const std::array<uint8_t, N>& bytes) {
    return Hex(bytes.data(), N);
}

// `hex` written n times.
std::string Repeat(const std::string& hex, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += hex;
    return text;
}

// The hex of n space bytes (0x20), the padding that the message builders put after a short text.
std::string Blanks(int n) { return Repeat("20", n); }

// The expected TRsiTime lists its fields from seconds up to a two-digit year, so 1999 gives 99 and
// 2000 gives 0.
TEST(RsiRecords, EncodeRsiTimeAroundTheCentury) {
    struct Case {
        int y, m, d, h, n, s;
        TRsiTime expected;
    } cases[] = {
        {1999, 12, 31, 23, 59, 58, {58, 59, 23, 31, 12, 99}},
        {2000, 1, 1, 0, 0, 0, {0, 0, 0, 1, 1, 0}},
        {2026, 3, 5, 14, 7, 30, {30, 7, 14, 5, 3, 26}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeRsiTime(rtl::EncodeDate(c.y, c.m, c.d) + rtl::EncodeTime(c.h, c.n, c.s, 0)), c.expected) << c.y;
}

TEST(RsiRecords, GoldenBytes) {
    const TRsiID badge1234{0x00, 0x00, 0x00, 0x12, 0x34};
    // Byte 0 carries the first argument. With 0, the next bytes are 04 and four EE bytes; with 2,
    // they are the badge's five bytes. In both cases a 32-byte text padded with blanks and three
    // EE bytes follow (17 characters plus 15 blanks here).
    EXPECT_EQ(Hex(BuildDisplayMessage(0, 4, "HORALIS TIME SYNC", badge1234)),
              "00000000"
              "04"
              "EEEEEEEE"
              "484F52414C49532054494D452053594E43" +
                  Blanks(15) + "EEEEEE");
    EXPECT_EQ(Hex(BuildDisplayMessage(2, 4, "HI", badge1234)),
              "02000000"
              "0000001234"
              "4849" +
                  Blanks(30) + "EEEEEE");
    // A text over 32 characters is cut.
    EXPECT_EQ(Hex(BuildUserMessage(badge1234, "SEE HR")),
              "0000001234"
              "534545204852" +
                  Blanks(26));
    // Forty characters come back as the 5-byte badge followed by only 32 'A' bytes.
    EXPECT_EQ(Hex(BuildUserMessage(badge1234, std::string(40, 'A'))), "0000001234" + Repeat("41", 32));

    // The authority is stored as a 32-bit value (03000000), the threshold as a 16-bit value (200
    // gives C800) and the time zone as a single byte (61 gives 3D), all low byte first.
    TRsiUserRecord user{0x00, 0x00, 0x00, 0x12, 0x34, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    RsiSet32(user.data(), kRsiUserAuthority, 3);
    RsiSet16(user.data(), kRsiUserRejectThreshold, 200);
    user[kRsiUserTimeZone] = 61;
    // The extended record copies the user record's leading bytes. It then holds a 16-byte name
    // padded with blanks ("DOE, JOHN" is 9 characters plus 7 blanks), three 16-bit hour values and
    // five 16-bit benefit values.
    TRsiExtUserRecord ext = BuildExtUserRecord(user);
    SetExtUserName(ext, "DOE, JOHN");
    SetExtUserHours(ext, 0, 40);
    SetExtUserHours(ext, 1, 5);
    SetExtUserHours(ext, 2, 1);
    for (int i = 0; i < 5; ++i) SetExtUserBenefit(ext, i, static_cast<uint16_t>(i + 1));
    EXPECT_EQ(Hex(ext),
              "0000001234"
              "010203040506070809"
              "0000"
              "03000000"
              "C800"
              "3D"
              "00" +
                  Repeat("00", 18) + "444F452C204A4F484E" + Blanks(7) +
                  "2800"
                  "0500"
                  "0100" +
                  "0100"
                  "0200"
                  "0300"
                  "0400"
                  "0500" +
                  Repeat("00", 18));
    // A name longer than 16 characters keeps its first 16, and the hours that follow it still read
    // 40, so the cut does not spill into the next field.
    SetExtUserName(ext, "A NAME LONGER THAN SIXTEEN");
    EXPECT_EQ(std::string(ext.begin() + kRsiExtName, ext.begin() + kRsiExtName + 16), "A NAME LONGER TH");
    EXPECT_EQ(ext[kRsiExtHours], 40);
}

// The first 50 bytes are five 10-byte fields. The swap trades field 0 with field 4 and field 1
// with field 3, leaves field 2 and every byte from 50 on as they were, and a second swap restores
// the record.
TEST(RsiRecords, PasswordPairsSwapBothWays) {
    TRsiSetupRecord record{};
    // Every byte holds its own index, so a moved byte shows where it came from.
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i);
    TRsiSetupRecord swapped = record;
    SwapSetupPasswordPairs(swapped);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(swapped[i], record[40 + i]);
        EXPECT_EQ(swapped[10 + i], record[30 + i]);
        EXPECT_EQ(swapped[20 + i], record[20 + i]);
        EXPECT_EQ(swapped[30 + i], record[10 + i]);
        EXPECT_EQ(swapped[40 + i], record[i]);
    }
    EXPECT_TRUE(std::equal(record.begin() + 50, record.end(), swapped.begin() + 50));
    SwapSetupPasswordPairs(swapped);
    EXPECT_EQ(swapped, record);
}

}  // namespace
