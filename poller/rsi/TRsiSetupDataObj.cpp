/*
 * Presents the reader's setup record as typed fields over fixed byte offsets: numbers of one or
 * two bytes, 32-bit flags, the punch mode byte and five fixed-width passwords. The constructor
 * fills the record with the poller's defaults; getters and setters then read and write single
 * offsets through Describe, FlagOffset and PasswordOffset. An enum value outside the listed cases
 * falls back to the reject threshold or the AUX-clear flag.
 */
#include "poller/rsi/TRsiSetupDataObj.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Conversions.h"
#include "poller/rsi/HandPunchDefaults.h"

namespace poller {
namespace {

struct NumberField {
    size_t offset;
    size_t width;  // 1 or 2 bytes
    int defaultValue;
};

NumberField Describe(TRsiNumber field) {
    switch (field) {
        case TRsiNumber::AuxTimeout:
            // Each case gives offset, width and the default that SetNumberText uses for a text
            // that is not a number.
            return {56, 2, 5};
        case TRsiNumber::LockTime:
            return {88, 2, 5};
        case TRsiNumber::ShuntTime:
            return {90, 2, 10};
        case TRsiNumber::IdLength:
            return {116, 1, 11};
        case TRsiNumber::NumTries:
            return {125, 1, 6};
        case TRsiNumber::RejectThreshold:
            return {50, 2, 125};
    }
    return {50, 2, 125};
}

size_t FlagOffset(TRsiFlag field) {
    switch (field) {
        case TRsiFlag::AuxClear:
            return 52;
        case TRsiFlag::Print:
            return 60;
        case TRsiFlag::DoorAlarm:
            return 68;
        case TRsiFlag::AuxInAlarm:
            return 72;
        case TRsiFlag::InvalidAccessAlarm:
            return 76;
        case TRsiFlag::TamperAlarm:
            return 80;
        case TRsiFlag::PowerFailAlarm:
            return 84;
        case TRsiFlag::Beeper:
            return 112;
        case TRsiFlag::TwelveHour:
            return 140;
    }
    return 52;
}

constexpr size_t kPunchMode = 117;

// Passwords sit one after another: field 2 starts at kRsiSetupPasswords + 2 * kRsiPasswordSize.
size_t PasswordOffset(TRsiPassword field) { return kRsiSetupPasswords + kRsiPasswordSize * static_cast<size_t>(field); }

}  // namespace

TRsiSetupDataObj::TRsiSetupDataObj() {
    const TRsiPasswords passwords = HandPunchDefaultPasswords();
    // Fills the five password slots from the defaults.
    for (int i = 0; i < 5; ++i) SetPassword(static_cast<TRsiPassword>(i), passwords[static_cast<size_t>(i)]);
    uint8_t* r = record_.data();
    // The number defaults here match those in Describe: 125, 5, 10, 11 and 6.
    RsiSet16(r, 50, 125);  // reject threshold
    RsiSet32(r, 52, 1);    // valid access clears AUX
    RsiSet16(r, 56, 5);    // AUX timeout
    RsiSet32(r, 60, 1);    // print valid access attempts
    RsiSet16(r, 88, 5);    // lock open time
    RsiSet16(r, 90, 10);   // door switch time
    RsiSet32(r, 92, 2);    // network baud code
    RsiSet32(r, 96, 2);    // printer baud code
    r[100] = 1;
    RsiSet16(r, 102, 50);  // facility code
    RsiSet32(r, 104, 2);   // operating mode
    RsiSet32(r, 112, 1);   // keypad beeper
    r[116] = 11;           // ID length
    r[118] = 61;           // unlock time zone
    r[119] = 61;           // AUX time zone
    r[124] = 42;           // duress character
    r[125] = 6;            // access tries
}

std::string TRsiSetupDataObj::Password(TRsiPassword field) const {
    std::string text;
    const size_t offset = PasswordOffset(field);
    for (size_t i = 0; i < kRsiPasswordSize; ++i)
        if (record_[offset + i] != 0) text += static_cast<char>(record_[offset + i]);
    return text;
}

void TRsiSetupDataObj::SetPassword(TRsiPassword field, const std::string& text) {
    const size_t offset = PasswordOffset(field);
    // The slot is cleared first so a shorter password leaves no tail; a longer one is cut to
    // kRsiPasswordSize.
    std::memset(&record_[offset], 0, kRsiPasswordSize);
    std::memcpy(&record_[offset], text.data(), std::min(text.size(), kRsiPasswordSize));
}

bool TRsiSetupDataObj::Flag(TRsiFlag field) const { return RsiGet32(record_.data(), FlagOffset(field)) != 0; }

void TRsiSetupDataObj::SetFlag(TRsiFlag field, bool value) {
    // True is stored as 1 and false as 0.
    RsiSet32(record_.data(), FlagOffset(field), static_cast<uint32_t>(value) & 0x7F);
}

uint8_t TRsiSetupDataObj::PunchMode() const { return record_[kPunchMode]; }
void TRsiSetupDataObj::SetPunchMode(uint8_t mode) { record_[kPunchMode] = mode; }

int TRsiSetupDataObj::Number(TRsiNumber field) const {
    const NumberField f = Describe(field);
    // One-byte fields read as 0 to 255, two-byte fields through RsiGet16.
    return f.width == 1 ? record_[f.offset] : RsiGet16(record_.data(), f.offset);
}

std::string TRsiSetupDataObj::NumberText(TRsiNumber field) const { return std::to_string(Number(field)); }

void TRsiSetupDataObj::SetNumberText(TRsiNumber field, const std::string& text) {
    const NumberField f = Describe(field);
    // A text that is not a number stores the default, e.g. "abc" for NumTries stores 6. A value
    // too wide keeps only its low bits: 300 in IdLength stores 44.
    const int value = rtl::StrToIntDef(text, f.defaultValue);
    if (f.width == 1)
        record_[f.offset] = static_cast<uint8_t>(value);
    else
        RsiSet16(record_.data(), f.offset, static_cast<uint16_t>(value));
}

}  // namespace poller
