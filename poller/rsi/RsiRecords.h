// The byte records that cross the hand-reader library's boundary, as byte arrays with named offsets.
// Numbers inside them are little-endian and are read and written byte by byte (platform/handreader/
// ByteOrder.h); no code relies on a packed structure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace poller {

using TRsiID = std::array<uint8_t, 5>;                // a badge in the library's form
using TRsiTime = std::array<uint8_t, 6>;              // second, minute, hour, day, month, year of the century
using TRsiDataLogRecord = std::array<uint8_t, 28>;    // one reader event
using TRsiStatusBlock = std::array<uint8_t, 96>;      // the reader's status
using TRsiUserRecord = std::array<uint8_t, 24>;       // one user
using TRsiExtUserRecord = std::array<uint8_t, 92>;    // one user with name, hours and balances
using TRsiSetupRecord = std::array<uint8_t, 144>;     // the reader's configuration
using TRsiDisplayMessage = std::array<uint8_t, 44>;   // a message for the reader's display
using TRsiUserMessage = std::array<uint8_t, 37>;      // a message shown to one user
using TRsiFkeyData = std::array<uint8_t, 4096>;       // a function-key menu, passed through unchanged
using TRsiBellSchedule = std::array<uint8_t, 400>;    // the 100-entry relay table
using TRsiTimeZoneTable = std::array<uint8_t, 2208>;  // the lock-out time zones

// Data-log record.
inline constexpr size_t kRsiLogTime = 1;      // 6 bytes, reader-time order; year 95 and above is 19yy
inline constexpr size_t kRsiLogType = 8;      // 32-bit; 0 ends the log
inline constexpr size_t kRsiLogId = 12;       // 5 bytes
inline constexpr size_t kRsiLogSubCode = 20;  // 32-bit
inline constexpr size_t kRsiLogValue = 24;    // 32-bit

// Data-log record types: the end of the log, templates, clock events (punches and transfers), data entries,
// a user message shown.
inline constexpr uint32_t kRsiLogEnd = 0;
inline constexpr uint32_t kRsiLogTemplate = 1;
inline constexpr uint32_t kRsiLogTemplate2 = 49;
inline constexpr uint32_t kRsiLogClock = 7;
inline constexpr uint32_t kRsiLogData = 15;
inline constexpr uint32_t kRsiLogMessageShown = 21;

// Status block: non-zero when the reader holds data-log records.
inline constexpr size_t kRsiStatusRecordFlag = 48;  // 32-bit

// User record.
inline constexpr size_t kRsiUserId = 0;        // 5 bytes
inline constexpr size_t kRsiUserTemplate = 5;  // 9 bytes
inline constexpr size_t kRsiUserTemplateSize = 9;
inline constexpr size_t kRsiUserAuthority = 16;        // 32-bit, 0-5
inline constexpr size_t kRsiUserRejectThreshold = 20;  // 16-bit, 0 = the reader's own
inline constexpr size_t kRsiUserTimeZone = 22;         // byte: 0 none, 1-60 a lock-out zone, 61 locked out

// Extended user record: the user record, then zeros, name, hours and balances.
inline constexpr size_t kRsiExtName = 42;  // 16 characters, blank-padded
inline constexpr size_t kRsiExtNameSize = 16;
inline constexpr size_t kRsiExtHours = 58;     // three 16-bit totals: regular, overtime, miscellaneous
inline constexpr size_t kRsiExtBenefits = 64;  // five 16-bit balances

// Setup record, program order (the library holds the five passwords reversed).
inline constexpr size_t kRsiPasswordSize = 10;
inline constexpr size_t kRsiSetupPasswords = 0;  // five 10-byte fields: Service, Setup, Management, Enrollment,
                                                 // Special

// Display message: mode, then a value (mode 0) or a user ID, then 32 characters of text; 0xEE elsewhere.
inline constexpr size_t kRsiDisplayMode = 0;  // 32-bit
inline constexpr size_t kRsiDisplayValue = 4;
inline constexpr size_t kRsiDisplayId = 4;
inline constexpr size_t kRsiDisplayText = 9;
inline constexpr uint8_t kRsiDisplayFill = 0xEE;

// User message: the user's ID, then 32 characters of text.
inline constexpr size_t kRsiMessageText = 5;
inline constexpr size_t kRsiTextSize = 32;

uint16_t RsiGet16(const uint8_t* record, size_t offset);
uint32_t RsiGet32(const uint8_t* record, size_t offset);
void RsiSet16(uint8_t* record, size_t offset, uint16_t value);
void RsiSet32(uint8_t* record, size_t offset, uint32_t value);

// The date and time as a reader time; the year byte is year - 1900 up to 1999, year - 2000 from 2000 on.
TRsiTime EncodeRsiTime(rtl::TDateTime dateTime);
// False when all five bytes are zero (no user).
bool IsRsiIDSet(const TRsiID& id);
bool IsRsiIDSet(const uint8_t* id);
TRsiID RsiIDAt(const uint8_t* record, size_t offset);
// A data-log record's type, sub-code and value.
uint32_t RsiLogTypeOf(const TRsiDataLogRecord& record);
uint32_t RsiLogSubCodeOf(const TRsiDataLogRecord& record);
uint32_t RsiLogValueOf(const TRsiDataLogRecord& record);

// The first 32 characters of the text, blank-padded to 32.
std::string RsiText32(std::string_view text);

TRsiDisplayMessage BuildDisplayMessage(int32_t mode, uint8_t value, std::string_view text, const TRsiID& id);
TRsiUserMessage BuildUserMessage(const TRsiID& id, std::string_view text);
// The extended record of a user: the user record, the rest zero.
TRsiExtUserRecord BuildExtUserRecord(const TRsiUserRecord& user);
void SetExtUserName(TRsiExtUserRecord& record, std::string_view name);           // blank-padded, cut to 16
void SetExtUserHours(TRsiExtUserRecord& record, int index, uint16_t hours);      // index 0-2
void SetExtUserBenefit(TRsiExtUserRecord& record, int index, uint16_t balance);  // index 0-4

// Exchanges password fields 0 and 4 and fields 1 and 3: program order to library order and back.
void SwapSetupPasswordPairs(TRsiSetupRecord& record);

}  // namespace poller
