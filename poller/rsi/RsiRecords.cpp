/*
 * Packs and unpacks the reader's fixed-size byte records: it gives little-endian number access at
 * the header's offsets, badge tests and time encoding, and it builds the display, user-message and
 * extended-user records. Text fields are cut and blank-padded to a fixed width before they are
 * copied in, so no terminator is written. The builders return new arrays, while the setters change
 * a record in place at an index the caller keeps in range.
 */
#include "poller/rsi/RsiRecords.h"

#include <algorithm>
#include <cstring>

#include "platform/handreader/ByteOrder.h"

namespace poller {

// Offsets count bytes into the record; the caller keeps the offset plus the field width within the
// array.
uint16_t RsiGet16(const uint8_t* record, size_t offset) { return handreader::ReadLE16(record + offset); }
uint32_t RsiGet32(const uint8_t* record, size_t offset) { return handreader::ReadLE32(record + offset); }
void RsiSet16(uint8_t* record, size_t offset, uint16_t value) { handreader::WriteLE16(record + offset, value); }
void RsiSet32(uint8_t* record, size_t offset, uint32_t value) { handreader::WriteLE32(record + offset, value); }

TRsiTime EncodeRsiTime(rtl::TDateTime dateTime) {
    rtl::Word year, month, day, hour, minute, second, msec;
    rtl::DecodeDate(dateTime, year, month, day);
    rtl::DecodeTime(dateTime, hour, minute, second, msec);
    // Year byte example: 1998 gives 98 and 2005 gives 5. Every field is narrowed to one byte.
    const int yearByte = year <= 1999 ? year - 1900 : year - 2000;
    return {static_cast<uint8_t>(second), static_cast<uint8_t>(minute), static_cast<uint8_t>(hour),
            static_cast<uint8_t>(day),    static_cast<uint8_t>(month),  static_cast<uint8_t>(yearByte)};
}

bool IsRsiIDSet(const uint8_t* id) {
    // Reads exactly five bytes starting at the pointer.
    return std::any_of(id, id + 5, [](uint8_t b) { return b != 0; });
}
bool IsRsiIDSet(const TRsiID& id) { return IsRsiIDSet(id.data()); }

TRsiID RsiIDAt(const uint8_t* record, size_t offset) {
    TRsiID id;
    std::memcpy(id.data(), record + offset, id.size());
    return id;
}

uint32_t RsiLogTypeOf(const TRsiDataLogRecord& record) { return RsiGet32(record.data(), kRsiLogType); }
uint32_t RsiLogSubCodeOf(const TRsiDataLogRecord& record) { return RsiGet32(record.data(), kRsiLogSubCode); }
uint32_t RsiLogValueOf(const TRsiDataLogRecord& record) { return RsiGet32(record.data(), kRsiLogValue); }

std::string RsiText32(std::string_view text) {
    // substr cuts long text to 32 characters and resize pads short text with blanks, so "OK"
    // becomes "OK" followed by 30 spaces.
    std::string padded(text.substr(0, kRsiTextSize));
    padded.resize(kRsiTextSize, ' ');
    return padded;
}

TRsiDisplayMessage BuildDisplayMessage(int32_t mode, uint8_t value, std::string_view text, const TRsiID& id) {
    TRsiDisplayMessage record;
    // Every byte not written below keeps the 0xEE fill.
    record.fill(kRsiDisplayFill);
    RsiSet32(record.data(), kRsiDisplayMode, static_cast<uint32_t>(mode));
    // Mode 0 writes one value byte at offset 4; any other mode writes the five-byte ID in the same
    // place.
    if (mode == 0)
        record[kRsiDisplayValue] = value;
    else
        std::memcpy(&record[kRsiDisplayId], id.data(), id.size());
    const std::string padded = RsiText32(text);
    std::memcpy(&record[kRsiDisplayText], padded.data(), padded.size());
    return record;
}

TRsiUserMessage BuildUserMessage(const TRsiID& id, std::string_view text) {
    // The array is not zeroed, but the five ID bytes and the 32 text bytes together cover all 37
    // bytes.
    TRsiUserMessage record;
    std::memcpy(record.data(), id.data(), id.size());
    const std::string padded = RsiText32(text);
    std::memcpy(&record[kRsiMessageText], padded.data(), padded.size());
    return record;
}

TRsiExtUserRecord BuildExtUserRecord(const TRsiUserRecord& user) {
    // The record is value-initialized, so every byte past the 24 copied from the user record is
    // zero.
    TRsiExtUserRecord record{};
    std::memcpy(record.data(), user.data(), user.size());
    return record;
}

void SetExtUserName(TRsiExtUserRecord& record, std::string_view name) {
    std::string padded(name.substr(0, kRsiExtNameSize));
    padded.resize(kRsiExtNameSize, ' ');
    std::memcpy(&record[kRsiExtName], padded.data(), padded.size());
}

void SetExtUserHours(TRsiExtUserRecord& record, int index, uint16_t hours) {
    // Index i writes at 58 + 2i, so index 2 lands on bytes 62 and 63, just before the balances at
    // 64.
    RsiSet16(record.data(), kRsiExtHours + 2 * static_cast<size_t>(index), hours);
}

void SetExtUserBenefit(TRsiExtUserRecord& record, int index, uint16_t balance) {
    // Index i writes at 64 + 2i, so index 4 lands on bytes 72 and 73.
    RsiSet16(record.data(), kRsiExtBenefits + 2 * static_cast<size_t>(index), balance);
}

void SwapSetupPasswordPairs(TRsiSetupRecord& record) {
    const auto swap = [&](size_t a, size_t b) {
        std::swap_ranges(record.begin() + static_cast<long>(a * kRsiPasswordSize),
                         record.begin() + static_cast<long>((a + 1) * kRsiPasswordSize),
                         record.begin() + static_cast<long>(b * kRsiPasswordSize));
    };
    // Swapping fields 0 and 4, then 1 and 3, reverses the five fields while field 2 stays put;
    // doing it twice restores the original order.
    swap(0, 4);
    swap(1, 3);
}

}  // namespace poller
