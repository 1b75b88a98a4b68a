// The folder that holds the simulated hand readers: their lines, readers, configuration, scripted failures
// and the call log. The stand-in library, rsisim and the tests all work on it through these classes.
//
//   <root>/config              "sleep skip": pauses and modem time-outs return at once
//   <root>/script              scripted failures (ScriptedFailures.h)
//   <root>/calls.log           one line per library call (CallLog.h)
//   <root>/com<n>/baud         a serial line on port index n-1 and its speed
//   <root>/phone-<digits>/     a line reached by modem
//   <root>/net-<address>-<port>/  a line reached over the network
//   <line>/reader-<address>/   one reader (ReaderFolder)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handreader/DataLogEvent.h"

namespace handreader {

// HORALIS_RSI_SIM, else the folder "rsisim" under the installation root.
std::string SimulationRoot();

// Names of the line folders; nullopt where the text cannot name a line (no digit in a phone number, an
// address or port with characters other than letters, digits, "." and ":").
std::string ComLineName(int32_t portIndex);
std::optional<std::string> PhoneLineName(std::string_view phone);
std::optional<std::string> NetLineName(std::string_view address, std::string_view port);

bool LineExists(const std::string& root, const std::string& line);
// The speed written in com<n>/baud, or 0 when the line has none.
int32_t LineBaud(const std::string& root, const std::string& line);
// Creates the line folder (and its baud file when baud is not 0).
void MakeLine(const std::string& root, const std::string& line, int32_t baud = 0);

// True when the root's config holds the line "sleep skip".
bool SleepSkipped(const std::string& root);

// One reader's folder:
//   events            pending data-log events, one a line (DataLogEvent.h)
//   events.read       the events already taken off the log
//   setup.bin         the setup record, 144 bytes in the library's order
//   clock.bin, display.bin, timezones.bin, bells.bin, fkey.bin: the last record of each kind received
//   users/<id>.usr    24-byte user records, users/<id>.ext 92-byte extended user records
//   messages/<id>.msg 37-byte user messages
// <id> is the user's ID as ten hexadecimal digits (IdHex). Files are replaced whole (temporary name, then
// rename). Errors raise rtl::Exception naming the file.
class ReaderFolder {
public:
    ReaderFolder(const std::string& root, const std::string& line, int address);

    const std::string& Path() const { return path_; }
    bool Exists() const;
    void Make() const;

    std::vector<DataLogEvent> PendingEvents() const;
    std::vector<DataLogEvent> ReadEvents() const;
    int PendingCount() const { return static_cast<int>(PendingEvents().size()); }
    void Queue(const DataLogEvent& event) const;
    // Takes the first pending event off the log and appends it to the read events; nullopt when none.
    std::optional<DataLogEvent> TakeNext() const;

    // A record file of the folder ("setup.bin", "users/<id>.usr", ...).
    void Store(const std::string& name, const uint8_t* bytes, size_t size) const;
    std::optional<std::string> Load(const std::string& name) const;
    bool Remove(const std::string& name) const;
    // Names of the files in a sub-folder ("users", "messages"), sorted.
    std::vector<std::string> List(const std::string& subFolder) const;
    void Clear(const std::string& subFolder) const;

private:
    std::vector<DataLogEvent> Events(const std::string& name) const;
    std::string path_;
};

inline constexpr const char* kSetupFile = "setup.bin";
inline constexpr const char* kClockFile = "clock.bin";
inline constexpr const char* kDisplayFile = "display.bin";
inline constexpr const char* kTimeZoneFile = "timezones.bin";
inline constexpr const char* kBellFile = "bells.bin";
inline constexpr const char* kFkeyFile = "fkey.bin";
inline constexpr const char* kLastElementFile = "last.bin";  // the answer of the last flag-0 data-log read
inline constexpr const char* kUsers = "users";
inline constexpr const char* kMessages = "messages";
std::string UserFile(const uint8_t* id);
std::string ExtUserFile(const uint8_t* id);
std::string MessageFile(const uint8_t* id);

}  // namespace handreader
