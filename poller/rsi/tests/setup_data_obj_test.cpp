/*
 * Checks TRsiSetupDataObj over its setup record. It covers the default values of a new object, the
 * five 10-byte password fields, numbers set from text with a fallback to defaults, 32-bit flags,
 * and the raw punch-mode byte. It also checks that the default passwords come from the settings
 * file. Each setting is read back both through the object's accessors and at its byte offset in
 * Record().
 */
#include <gtest/gtest.h>

#include "platform/testing/TempRoot.h"
#include "poller/rsi/HandPunchDefaults.h"
#include "poller/rsi/TRsiSetupDataObj.h"

namespace {

using namespace poller;
using testsupport::RootTest;

// The fixture supplies the root that the settings file is written under.
class SetupDataObj : public RootTest {};

// A new object's passwords are "1" to "5", in fields at offsets 0, 10, 20, 30 and 40, with zeros
// after each digit (r[41] is 0 after the '5' at r[40]).
TEST_F(SetupDataObj, Defaults) {
    const TRsiSetupDataObj setup;
    const TRsiSetupRecord& r = setup.Record();
    const TRsiPassword passwords[] = {TRsiPassword::Service, TRsiPassword::Setup, TRsiPassword::Management,
                                      TRsiPassword::Enrollment, TRsiPassword::Special};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(setup.Password(passwords[i]), std::to_string(i + 1));
    EXPECT_EQ(r[0], '1');
    EXPECT_EQ(r[40], '5');
    EXPECT_EQ(r[41], 0);

    // Each entry gives an offset, a width and an expected value. Width 1 reads the raw byte;
    // widths 2 and 4 read through RsiGet16 and RsiGet32. For example, {50, 2, 125} is the default
    // reject threshold.
    struct Field {
        size_t offset;
        int width;
        uint32_t value;
    } fields[] = {{50, 2, 125}, {52, 4, 1},  {56, 2, 5},   {58, 2, 0},   {60, 4, 1},  {64, 4, 0},
                  {68, 4, 0},   {72, 4, 0},  {76, 4, 0},   {80, 4, 0},   {84, 4, 0},  {88, 2, 5},
                  {90, 2, 10},  {92, 4, 2},  {96, 4, 2},   {100, 1, 1},  {101, 1, 0}, {102, 2, 50},
                  {104, 4, 2},  {108, 4, 0}, {112, 4, 1},  {116, 1, 11}, {117, 1, 0}, {118, 1, 61},
                  {119, 1, 61}, {120, 4, 0}, {124, 1, 42}, {125, 1, 6},  {138, 2, 0}, {140, 4, 0}};
    for (const auto& f : fields) {
        const uint32_t value = f.width == 1   ? r[f.offset]
                               : f.width == 2 ? RsiGet16(r.data(), f.offset)
                                              : RsiGet32(r.data(), f.offset);
        EXPECT_EQ(value, f.value) << "byte " << f.offset;
    }
    // Bytes 126 to 137 sit between the two field tables and are expected to be all zero.
    for (size_t i = 126; i < 138; ++i) EXPECT_EQ(r[i], 0) << "daylight saving byte " << i;
}

// The field "12", 0, "3", 0, 0, "4" reads as "1234", so a zero byte is skipped rather than ending
// the password.
TEST_F(SetupDataObj, Passwords) {
    TRsiSetupDataObj setup;
    TRsiSetupRecord record = setup.Record();
    const uint8_t field[10] = {'1', '2', 0, '3', 0, 0, '4', 0, 0, 0};
    std::copy(field, field + 10, record.begin() + 10);
    setup.SetRecord(record);
    EXPECT_EQ(setup.Password(TRsiPassword::Setup), "1234");

    // A 12-digit password keeps its first 10 digits. A shorter one zero-fills the rest of its
    // field, so no digits of the earlier value remain.
    setup.SetPassword(TRsiPassword::Special, "123456789012");
    EXPECT_EQ(setup.Password(TRsiPassword::Special), "1234567890");
    setup.SetPassword(TRsiPassword::Special, "77");
    EXPECT_EQ(std::string(setup.Record().begin() + 40, setup.Record().begin() + 50),
              std::string("77\0\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(setup.Record()[50], 125);  // the next field is untouched
}

// For each number, "9" is first stored and read back. Text that is not a whole number ("abc",
// empty, "1.5", "12x") then yields the field's default and not the 9 set just before it.
TEST_F(SetupDataObj, NumbersFromText) {
    struct Case {
        TRsiNumber field;
        size_t offset;
        int defaultValue;
    } cases[] = {
        {TRsiNumber::AuxTimeout, 56, 5}, {TRsiNumber::LockTime, 88, 5},  {TRsiNumber::ShuntTime, 90, 10},
        {TRsiNumber::IdLength, 116, 11}, {TRsiNumber::NumTries, 125, 6}, {TRsiNumber::RejectThreshold, 50, 125},
    };
    for (const auto& c : cases) {
        TRsiSetupDataObj setup;
        setup.SetNumberText(c.field, "9");
        EXPECT_EQ(setup.Number(c.field), 9);
        EXPECT_EQ(setup.NumberText(c.field), "9");
        EXPECT_EQ(setup.Record()[c.offset], 9);
        for (const char* text : {"abc", "", "1.5", "12x"}) {
            setup.SetNumberText(c.field, "9");
            setup.SetNumberText(c.field, text);
            EXPECT_EQ(setup.Number(c.field), c.defaultValue) << text;
        }
    }
    TRsiSetupDataObj setup;
    // A value above 255 is stored over two bytes, low byte first: 300 gives 44 at byte 50 and 1 at
    // byte 51.
    setup.SetNumberText(TRsiNumber::RejectThreshold, "300");
    EXPECT_EQ(setup.Record()[50], 300 & 0xFF);
    EXPECT_EQ(setup.Record()[51], 300 >> 8);
}

// A flag reads true when any of its four bytes is non-zero, and writing it stores exactly 1 or 0
// across all four bytes. The punch mode is one byte, stored as given.
TEST_F(SetupDataObj, BooleansMaskedAndPunchModeUnmasked) {
    struct Case {
        TRsiFlag field;
        size_t offset;
    } cases[] = {
        {TRsiFlag::AuxClear, 52},           {TRsiFlag::Print, 60},
        {TRsiFlag::DoorAlarm, 68},          {TRsiFlag::AuxInAlarm, 72},
        {TRsiFlag::InvalidAccessAlarm, 76}, {TRsiFlag::TamperAlarm, 80},
        {TRsiFlag::PowerFailAlarm, 84},     {TRsiFlag::Beeper, 112},
        {TRsiFlag::TwelveHour, 140},
    };
    for (const auto& c : cases) {
        TRsiSetupDataObj setup;
        TRsiSetupRecord record = setup.Record();
        // The lowest byte of 0xFFFFFF00 is zero, so a read of that byte alone would see false.
        RsiSet32(record.data(), c.offset, 0xFFFFFF00u);  // non-zero anywhere reads as true
        setup.SetRecord(record);
        EXPECT_TRUE(setup.Flag(c.field)) << c.offset;
        setup.SetFlag(c.field, true);
        EXPECT_EQ(RsiGet32(setup.Record().data(), c.offset), 1u) << c.offset;
        setup.SetFlag(c.field, false);
        EXPECT_EQ(RsiGet32(setup.Record().data(), c.offset), 0u) << c.offset;
        EXPECT_FALSE(setup.Flag(c.field));
    }
    TRsiSetupDataObj setup;
    setup.SetPunchMode(200);
    EXPECT_EQ(setup.PunchMode(), 200);
    EXPECT_EQ(setup.Record()[117], 200);
}

// The five values in the [HandPunch Defaults] section become the defaults of a new object. A value
// equal to another default, a non-digit value or one longer than 10 characters makes all five fall
// back to "1" to "5", with a warning on stderr naming the section.
TEST_F(SetupDataObj, DefaultPasswordsComeFromTheSetting) {
    root.WriteFile("drive_c/WINDOWS/HORALIS.INI",
                   "[HandPunch Defaults]\nService=7\nSetup=8\nManagement=9\nEnrollment=0\nSpecial=1234567890\n");
    EXPECT_EQ(HandPunchDefaultPasswords(), (TRsiPasswords{"7", "8", "9", "0", "1234567890"}));
    EXPECT_EQ(TRsiSetupDataObj().Password(TRsiPassword::Special), "1234567890");

    for (const char* bad : {"[HandPunch Defaults]\nService=2\n",  // same as Setup's default
                            "[HandPunch Defaults]\nService=x\n", "[HandPunch Defaults]\nService=12345678901\n"}) {
        root.WriteFile("drive_c/WINDOWS/HORALIS.INI", bad);
        // Stderr is captured so the warning's text can be checked after the call.
        testing::internal::CaptureStderr();
        EXPECT_EQ(HandPunchDefaultPasswords(), (TRsiPasswords{"1", "2", "3", "4", "5"})) << bad;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("HandPunch Defaults"), std::string::npos);
    }
}

}  // namespace
