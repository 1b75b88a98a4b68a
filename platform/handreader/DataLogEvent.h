// One event a simulated reader keeps in its data log, as a line of its event files and as the 28-byte
// data-log record the library hands out.
//
// Line: "<type> <sub-code> <value> <badge> <yyyy-mm-dd> <hh:nn:ss>", numbers in decimal; the value is the
// 32-bit number whose little-endian bytes are record bytes 24-27; the badge is up to ten decimal digits
// ("0" for no user).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace handreader {

using DataLogRecord = std::array<uint8_t, 28>;

// Byte offsets of the data-log record.
inline constexpr size_t kLogTime = 1;      // 6 bytes: second, minute, hour, day, month, year % 100
inline constexpr size_t kLogType = 8;      // 32-bit
inline constexpr size_t kLogId = 12;       // 5 bytes
inline constexpr size_t kLogSubCode = 20;  // 32-bit
inline constexpr size_t kLogValue = 24;    // 32-bit

struct DataLogEvent {
    uint32_t type = 0;
    uint32_t subCode = 0;
    uint32_t value = 0;
    std::string badge = "0";
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    std::string ToLine() const;
    // nullopt for a line that is not an event.
    static std::optional<DataLogEvent> FromLine(std::string_view line);
    DataLogRecord ToRecord() const;
};

// "yyyy-mm-dd" and "hh:nn[:ss]" into the event's time stamp; false when either is not a valid date or time
// of the years 1900 to 2099.
bool SetEventTime(DataLogEvent& event, std::string_view date, std::string_view time);

}  // namespace handreader
