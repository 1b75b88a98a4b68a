// One hand reader's setup record in program order, with its defaults and typed access to its fields.
#pragma once

#include <cstdint>
#include <string>

#include "poller/rsi/RsiRecords.h"

namespace poller {

// The five menu passwords, in record order.
enum class TRsiPassword { Service, Setup, Management, Enrollment, Special };

// 32-bit fields read as a Boolean (non-zero) and written from one.
enum class TRsiFlag {
    AuxClear,            // valid access clears AUX, bytes 52-55
    Print,               // print valid access attempts, 60-63
    DoorAlarm,           // AUX alarm on door alarm, 68-71
    AuxInAlarm,          // AUX alarm on AUX in, 72-75
    InvalidAccessAlarm,  // AUX alarm on invalid access, 76-79
    TamperAlarm,         // AUX alarm on tamper, 80-83
    PowerFailAlarm,      // AUX alarm on power failure, 84-87
    Beeper,              // keypad beeper, 112-115
    TwelveHour,          // 12-hour display, 140-143
};

// Numbers read as an integer or decimal text and written from text.
enum class TRsiNumber {
    AuxTimeout,       // 16-bit at 56, default 5
    LockTime,         // 16-bit at 88, default 5
    ShuntTime,        // 16-bit at 90, default 10
    IdLength,         // byte at 116, default 11
    NumTries,         // byte at 125, default 6
    RejectThreshold,  // 16-bit at 50, default 125
};

class TRsiSetupDataObj {
public:
    // The record with every default; the passwords from HandPunchDefaultPasswords.
    TRsiSetupDataObj();

    // The field's bytes that are not zero, in order (a zero byte inside the field is skipped).
    std::string Password(TRsiPassword field) const;
    // The first 10 characters of the text; the rest of the field zero.
    void SetPassword(TRsiPassword field, const std::string& text);

    bool Flag(TRsiFlag field) const;
    // Stores the value masked to its low 7 bits in the whole 32-bit field.
    void SetFlag(TRsiFlag field, bool value);

    // Punch mode, byte 117: 0 none, 1 explicit punch, 2 department code, 3 both; stored unmasked.
    uint8_t PunchMode() const;
    void SetPunchMode(uint8_t mode);

    int Number(TRsiNumber field) const;
    std::string NumberText(TRsiNumber field) const;
    // Text that is not a whole number stores the field's default.
    void SetNumberText(TRsiNumber field, const std::string& text);

    const TRsiSetupRecord& Record() const { return record_; }
    void SetRecord(const TRsiSetupRecord& record) { record_ = record; }

private:
    TRsiSetupRecord record_{};
};

}  // namespace poller
