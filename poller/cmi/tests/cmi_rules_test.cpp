// The CMI driver's rules as tables: frames and their check, addresses, the message → punch record table,
// the commands as they go to the terminal, the validation widths of an application file and the names of
// application files.
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "poller/cmi/CmiFrames.h"
#include "poller/cmi/CmiRules.h"

namespace poller::cmi {
namespace {

// One-character strings of RS and US, so separators can be concatenated into messages; in Punch,
// RS opens each field and US parts the SD tag from the date-time.
const std::string rs(1, RS);
const std::string us(1, US);

// The address character is '0' plus the address, traced by 0 → '0', 9 → '9', 10 → ':' and 31 →
// 'O'; 32 and -1 fall outside 0-31 and throw.
TEST(CmiFrames, DataFrameCheckAndAddresses) {
    const std::string frame = DataFrame(AddressChar(0), CommandData("L"));
    // The expected data frame is SOH, "0", the address, STX, "\J0", GS, the command "L", RS, the
    // check character and ETX.
    EXPECT_EQ(frame, std::string("\x01"
                                 "00\x02\\J0\x1DL\x1E"
                                 "j\x03"));
    // The check is the byte just before ETX; for this frame it is 0x6A, the 'j' above.
    EXPECT_EQ(frame[frame.size() - 2], 0x6A);
    EXPECT_EQ(SelectFrame(AddressChar(9)), std::string("\x04"
                                                       "09S\x03"));
    EXPECT_EQ(PollFrame(AddressChar(10)), std::string("\x04"
                                                      "0:P\x03"));
    EXPECT_EQ(AddressChar(31), 'O');
    // Each address outside the range must throw rtl::Exception with this exact message; reaching
    // ADD_FAILURE means the call returned.
    for (int address : {32, -1}) {
        try {
            AddressChar(address);
            ADD_FAILURE() << address;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid terminal address.");
        }
    }
}

TEST(CmiFrames, AcceptedMessages) {
    // A terminal's frame: SOH "0" A STX "\" "J" A GS message check ETX.
    std::string body = std::string(
                           "\x01"
                           "03\x02\\J3\x1D") +
                       "1P00100123";
    // FrameCheck covers everything from SOH through the message, and the frame is that body, its
    // check and ETX; AcceptedMessage gives the text after GS, or nothing.
    const std::string good = body + FrameCheck(body) + ETX;
    EXPECT_EQ(AcceptedMessage(good), "1P00100123");
    std::string bad = good;
    // Flipping bit 0 of the check byte leaves the layout intact, so only the check can reject this
    // frame.
    bad[bad.size() - 2] ^= 1;
    EXPECT_FALSE(AcceptedMessage(bad));
    // A lone ETX, or ACK then ETX, holds no SOH frame and gives no message.
    EXPECT_FALSE(AcceptedMessage(std::string(1, ETX)));
    EXPECT_FALSE(AcceptedMessage(std::string{ACK, ETX}));
    // Line noise before SOH takes no part in the check: a good frame behind it is taken, a bad one is not,
    // even when the noise would make up for its check.
    for (const std::string& noise : {std::string("x"), std::string("AA"), std::string{ETX}, std::string{NAK, ETX}}) {
        // The noise includes ETX and NAK ETX, so a terminator or a negative reply ahead of SOH
        // must neither end nor spoil the search for the frame.
        EXPECT_EQ(AcceptedMessage(noise + good), "1P00100123") << noise.size();
        // NoiseBeforeFrame counts the bytes before SOH, here 1 or 2.
        EXPECT_EQ(NoiseBeforeFrame(noise + good), noise.size());
    }
    EXPECT_FALSE(AcceptedMessage("A" + bad));  // "A" XOR the good check has bit 0 flipped, as the bad check
    EXPECT_EQ(NoiseBeforeFrame(good), 0u);
    // Without a GS the frame is taken with an empty message.
    const std::string plain = std::string(
                                  "\x01"
                                  "03\x02") +
                              "xy";
    EXPECT_EQ(AcceptedMessage(plain + FrameCheck(plain) + ETX), "");
}

// Builds a punch message: "1P", the three-digit type, "00", the badge, an SD field with the
// date-time, then F1, F2 and so on for the values in order; Punch("050", "777", "2603051410")
// gives "1P05000777" RS "SD" US "2603051410".
std::string Punch(const std::string& type, const std::string& badge, const std::string& when,
                  const std::vector<std::string>& values = {}) {
    std::string message = "1P" + type + "00" + badge + rs + "SD" + us + when;
    for (size_t i = 0; i < values.size(); ++i) message += rs + "F" + std::to_string(i + 1) + values[i];
    return message;
}

// The record from position 0 to 55 (the rest is blank and CR LF).
std::string Head(const std::string& record) { return record.substr(0, 56); }

// As the heads show, positions 0-1 hold "08"; 2-11 the badge, zero-filled on the left to 10 and
// cut to its last 10; 12-23 the date-time with a century added ("26" and "94" get "20", "95" and
// "99" get "19"); 24-25 the type's code; 26-55 three right-aligned 10-character values, numbers
// losing leading zeros ("0042" → "42", "0000" → "0") and a longer value cut to its first 10.
TEST(CmiMessages, PunchRecordTable) {
    struct Case {
        const char* name;
        std::string message;
        int usage;
        std::string head;  // positions 0-55, blanks written out
        bool accessRow;
    };
    const std::string blank10(10, ' ');
    // At usage 1 the types 001-006 and 050 get the codes 07, 06, 05, 01, 04, 03 and 00; at usage 0
    // each code is "5" followed by the second digit of its usage-1 code. Type 005 writes its date
    // with a century as the first value and its time as the second. Type 006 writes the first
    // three characters of F1 ("REGX" → "REG"), then the time from F3, then the date from F2 with
    // its century.
    const Case cases[] = {
        {"job", Punch("001", "000123456", "2603051407", {"0042"}), 1,
         "080000123456202603051407"
         "07"
         "        42" +
             blank10 + blank10,
         false},
        {"department", Punch("002", "123456789", "9912312359", {"7"}), 1,
         "080123456789199912312359"
         "06"
         "         7" +
             blank10 + blank10,
         false},
        {"cost center, all zeros", Punch("003", "1", "0001010000", {"0000"}), 1,
         "080000000001200001010000"
         "05"
         "         0" +
             blank10 + blank10,
         false},
        {"combined, 12-character badge keeps its last 10",
         Punch("004", "ABCDEFGHIJKL", "9401010101", {"1", "002", "12345678901"}), 1,
         "08CDEFGHIJKL209401010101"
         "01"
         "         1"
         "         2"
         "1234567890",
         false},
        {"second date-time", Punch("005", "5", "9501020304", {"260305", "1407"}), 1,
         "080000000005199501020304"
         "04"
         "  20260305      1407" +
             std::string(10, ' '),
         false},
        {"hours entry", Punch("006", "6", "2603051407", {"REGX", "951231", "0830"}), 1,
         "080000000006202603051407"
         "03"
         "       REG      0830  19951231",
         false},
        {"punch", Punch("050", "777", "2603051410"), 1,
         "080000000777202603051410"
         "00" +
             std::string(30, ' '),
         false},
        // Access control: the codes begin with "5"; only type 50 is also an access row.
        {"access job", Punch("001", "1", "2603051407", {"9"}), 0,
         "080000000001202603051407"
         "57"
         "         9" +
             blank10 + blank10,
         false},
        {"access department", Punch("002", "1", "2603051407", {"9"}), 0,
         "080000000001202603051407"
         "56"
         "         9" +
             blank10 + blank10,
         false},
        {"access cost center", Punch("003", "1", "2603051407", {"9"}), 0,
         "080000000001202603051407"
         "55"
         "         9" +
             blank10 + blank10,
         false},
        {"access combined", Punch("004", "1", "2603051407", {"9", "8", "7"}), 0,
         "080000000001202603051407"
         "51"
         "         9"
         "         8"
         "         7",
         false},
        {"access second date", Punch("005", "1", "2603051407", {"260305", "1407"}), 0,
         "080000000001202603051407"
         "54"
         "  20260305      1407" +
             blank10,
         false},
        {"access hours", Punch("006", "1", "2603051407", {"ABC", "260305", "0100"}), 0,
         "080000000001202603051407"
         "53"
         "       ABC      0100  20260305",
         false},
        {"access punch", Punch("050", "1", "2603051407"), 0,
         "080000000001202603051407"
         "50" +
             std::string(30, ' '),
         true},
        // Short values leave blanks; a one-digit year is not written.
        {"short date", Punch("050", "1", "2"), 1, "080000000001" + std::string(12, ' ') + "00" + std::string(30, ' '),
         false},
        {"short date-time", Punch("050", "1", "26030"), 1,
         "0800000000012026030     "
         "00" +
             std::string(30, ' '),
         false},
        {"short type-6 fields", Punch("006", "1", "2603051407", {"A", "26", "1"}), 1,
         "080000000001202603051407"
         "03"
         "       A        1     2026    ",
         false},
        // The date-time field between the values is no value of its own, wherever it stands.
        {"S field between the values",
         "1P00400"
         "42" +
             rs + "F10012" + rs + "SD" + us + "2603051407" + rs + "F25" + rs + "F3077",
         1,
         "080000000042202603051407"
         "01"
         "        12"
         "         5"
         "        77",
         false},
    };
    // Every record is 66 characters: the 56-character head, 8 blanks and CR LF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts opposite to the expected value, so the final check proves PunchRecord
        // writes false as well as true; only the type-050 punch at usage 0 gives true.
        bool accessRow = !c.accessRow;
        const std::optional<std::string> record = PunchRecord(c.message, 4, c.usage, accessRow);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->size(), 66u);
        EXPECT_EQ(Head(*record), c.head);
        EXPECT_EQ(record->substr(56), std::string(8, ' ') + "\r\n");
        EXPECT_EQ(accessRow, c.accessRow);
    }
}

// Whether the record is 66 characters: 64 printable ones, then CR LF.
bool WholeTextRecord(const std::string& record) {
    // A record must be exactly 64 characters of printable ASCII (0x20 to 0x7E) followed by CR LF;
    // any control byte copied from the message fails it.
    if (record.size() != 66 || record.substr(64) != "\r\n") return false;
    for (size_t i = 0; i < 64; ++i)
        if (record[i] < 0x20 || record[i] > 0x7E) return false;
    return true;
}

TEST(CmiMessages, FieldsThatEndEarlyOrAreAbsent) {
    // Each message at both usages: the date-time (positions 12-23) and the values (26-55) as expected, the
    // code's first character "5" at access control, and a whole record of printable text.
    struct Case {
        const char* name;
        std::string message;
        std::string when;    // positions 12-23
        std::string values;  // positions 26-55
    };
    const std::string blank10(10, ' ');
    const std::string blank20(20, ' ');
    // A date-time that ends early leaves blanks in 12-23 ("2603" → "202603      "), and one with
    // no SD field leaves all twelve blank. A missing or empty value leaves ten blanks. A control
    // character ends the date-time there, while one inside a value becomes a blank ("4", US, "2" →
    // "       4 2"). The first case carries its fields under the tags ST, PC, DT and HR instead of
    // SD and F1-F3.
    const Case cases[] = {
        {"hours entry with a date-time without minutes",
         "1P00663777" + rs + "ST" + us + "01030514" + rs + "PC7" + rs + "DT0103" + rs + "HR9", "2001030514  ",
         "       7        9     200103  "},
        {"job without its value", Punch("001", "1", "2603051407"), "202603051407", blank10 + blank20},
        {"department after a short date-time", Punch("002", "1", "2603", {"5"}), "202603      ",
         "         5" + blank20},
        {"cost center after an empty date-time", Punch("003", "1", "", {"9"}), std::string(12, ' '),
         "         9" + blank20},
        {"cost center with an empty value field", Punch("003", "1", "2603051407", {""}), "202603051407",
         blank10 + blank20},
        {"combined with two of three values", Punch("004", "1", "2603051407", {"1", "2"}), "202603051407",
         "         1         2" + blank10},
        {"combined without values", Punch("004", "1", "26030514", {}), "2026030514  ", blank10 + blank20},
        {"second date-time with a short date and no time", Punch("005", "1", "2603051407", {"2603"}), "202603051407",
         "  202603" + std::string(22, ' ')},
        {"hours entry without fields", Punch("006", "1", "260305", {}), "20260305    ", blank10 + blank20},
        {"punch with a control character in its date-time", Punch("050", "1", "26030514\x07"), "2026030514  ",
         blank10 + blank20},
        {"job with a control character in its value",
         Punch("001", "1", "2603051407",
               {"4\x1f"
                "2"}),
         "202603051407", "       4 2" + blank20},
        {"punch without a date-time field", "1P0500012" + rs + "F17", std::string(12, ' '), blank10 + blank20},
        {"job without a date-time field", "1P0010012" + rs + "F17", std::string(12, ' '), "         7" + blank20},
    };
    // Both usages run for each case, since the code changes with the usage while the filled
    // positions must not.
    for (const Case& c : cases) {
        for (int usage : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", usage " + std::to_string(usage));
            bool accessRow = false;
            const std::optional<std::string> record = PunchRecord(c.message, 4, usage, accessRow);
            ASSERT_TRUE(record);
            EXPECT_TRUE(WholeTextRecord(*record)) << *record;
            EXPECT_EQ(record->substr(12, 12), c.when);
            EXPECT_EQ(record->substr(26, 30), c.values);
            // Position 24 is the code's first character: '5' at usage 0 and anything else at usage
            // 1.
            EXPECT_EQ((*record)[24] == '5', usage == 0);
        }
    }
}

// Only the table's types give a record; a message too short for a type, type 007, type 000 or a
// type with a letter gives none.
TEST(CmiMessages, MessagesThatAreNoPunchRecord) {
    bool accessRow = false;
    for (const std::string& message : {std::string("1P007"), Punch("007", "1", "2603051407"),
                                       Punch("000", "1", "2603051407"), Punch("0A1", "1", "2603051407")})
        EXPECT_FALSE(PunchRecord(message, 4, 1, accessRow)) << message;
}

// RefusedPunch names a refusal or gives nothing; a message that is no punch, such as a status, is
// not refused, and of a punch only the badge and the SD date-time are looked at.
TEST(CmiMessages, PunchesWhoseBadgeOrDateTimeIsNotDigitsAreRefused) {
    struct Case {
        std::string message;
        std::optional<std::string> refusal;
    };
    const std::string badge = "BADGE IS NOT DIGITS";
    const std::string dateTime = "DATE-TIME IS NOT DIGITS";
    // The badge must be one or more digits, so an empty badge, a control byte, blanks or a letter
    // refuse it; the date-time must be digits and not empty, though it may be short, and a punch
    // with no SD field at all passes.
    const Case cases[] = {
        {Punch("050", "000101", "2603051407"), std::nullopt},
        // A short date-time is digits; values are not looked at.
        {Punch("004", "000101", "2603", {"1", "x"}), std::nullopt},
        {"1P0500012" + rs + "F17", std::nullopt},  // no date-time field
        {"AS05" + rs + "OK", std::nullopt},        // no punch message
        {"1P05000", badge},
        {Punch("050", "", "2603051407"), badge},
        {Punch("050", std::string("000\x01   ", 7), "2026121409"), badge},
        {Punch("050", "00A101", "2603051407"), badge},
        {Punch("050", "000101", std::string("26\x02") + "3051407"), dateTime},
        {Punch("050", "000101", "26030514 7"), dateTime},
        {Punch("050", "000101", ""), dateTime},
    };
    for (const Case& c : cases) EXPECT_EQ(RefusedPunch(c.message), c.refusal) << VisibleText(c.message);
}

TEST(CmiCommands, TerminalCommands) {
    const rtl::TDateTime when = rtl::EncodeDate(2026, 3, 5) + rtl::EncodeTime(14, 7, 9, 0);
    const std::string blanks16(16, ' ');
    struct Case {
        std::string command;
        std::string company;
        std::optional<std::string> sent;
    };
    // "L", "S05" and "TX" go unchanged; "T" alone gets "00" and the time as yyMMddhhmmss. An
    // "8C050" command whose 16 characters after "8C050" are blank gets the company name there,
    // padded with blanks or cut to 16 ("A Company Name Longer" → "A Company Name L"). "8C051", a
    // name already there, or a command too short for 16 characters go unchanged; "X1", "a" and ""
    // are no commands.
    const Case cases[] = {
        {"L", "ACME", "L"},
        {"S05", "ACME", "S05"},
        {"T", "ACME", "T00260305140709"},
        {"TX", "ACME", "TX"},
        {"8C050" + blanks16 + "09BD051I    ", "ACME", "8C050ACME            09BD051I    "},
        {"8C050" + blanks16 + "09BD051I    ", "A Company Name Longer", "8C050A Company Name L09BD051I    "},
        {"8C050" + blanks16, "ACME", "8C050ACME            "},
        // Something in positions 6-21: sent as it is.
        {"8C050Main" + std::string(12, ' ') + "09BD", "ACME", "8C050Main" + std::string(12, ' ') + "09BD"},
        {"8C051" + blanks16, "ACME", "8C051" + blanks16},
        {"8C050" + std::string(15, ' '), "ACME", "8C050" + std::string(15, ' ')},
        {"X1", "ACME", std::nullopt},
        {"a", "ACME", std::nullopt},
        {"", "ACME", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalCommand(c.command, c.company, when), c.sent) << c.command;

    // The location's zone moves the terminal's time, back for a negative zone.
    EXPECT_EQ(*TerminalCommand("T", "", ZoneTime(when, 3 / 24.0, false)), "T00260305170709");
    // With the negative flag, 15 hours are taken off, crossing midnight to 23:07:09 of the day
    // before ("0304").
    EXPECT_EQ(*TerminalCommand("T", "", ZoneTime(when, 15 / 24.0, true)), "T00260304230709");
}

TEST(CmiCommands, ValidationWidthsAndStatus) {
    // Only quoted records longer than 10 characters can give a width; each annotated line shows
    // one kind of record that adds none of its own.
    const TValidationWidths widths = ValidationWidths({
        "\"9B01000720900050 \"", "\"9B02000701000050 \"\r", "\"9B04000270300050 \"", "\"9B31000180900050 \"",
        "9B03000540900050 ",      // not quoted: no record
        "\"9B05000540700050 \"",  // another table
        "\"9B32001560900050 \"",
        "\"9B32002400X00050 \"",  // a later record of the table, its width no number
        "\"9B0100072\"",          // not longer than 10
        "\"9B03000-3-300050 \"",  // a negative width other than -1: not supported either
    });
    EXPECT_EQ(widths, (TValidationWidths{9, 10, -1, 3, 9, -1}));

    // Only "AS05" status messages count, and punch messages are passed over. No status, or only
    // ones with RS "OK", gives nothing. Otherwise the first other status is returned up to its RS
    // ("AS05F" RS "12" → "AS05F"), and a bare "AS05" is returned whole.
    EXPECT_FALSE(FailedStatus({}));
    EXPECT_FALSE(FailedStatus({"AS05" + rs + "OK", "1P05000123"}));
    EXPECT_EQ(FailedStatus({"AS05" + rs + "OK", "AS05F" + rs + "12", "AS05G"}), "AS05F");
    EXPECT_EQ(FailedStatus({"AS05"}), "AS05");
}

// A bare name has no separator of either kind and no drive prefix, and is neither empty, "." nor
// ".."; blanks and an extension in either case are allowed.
TEST(CmiCommands, ApplicationNamesAreBareFileNames) {
    for (const char* name : {"DEMO.cmi", "demo", "a b.CMI"}) EXPECT_TRUE(IsBareFileName(name)) << name;
    for (const char* name : {"", ".", "..", "..\\x.cmi", "../x.cmi", "sub\\x.cmi", "C:x.cmi", "/etc/passwd"})
        EXPECT_FALSE(IsBareFileName(name)) << name;
}

}  // namespace
}  // namespace poller::cmi
