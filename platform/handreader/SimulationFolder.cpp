/*
 * Maps the simulation's lines and readers to folders and files, and keeps a reader's data log as
 * two text files. Free functions name the line folders and read a line's baud file and the root's
 * config. ReaderFolder holds one reader's path and reads or replaces its files. TakeNext moves
 * events from the pending file to the read file; both Queue and TakeNext do their
 * read-modify-write under the pending file's lock.
 */
#include "platform/handreader/SimulationFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/handreader/ReaderId.h"
#include "platform/rtl/Exception.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"

namespace handreader {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPending = "events";
constexpr const char* kRead = "events.read";

bool IsDir(const std::string& path) {
    // The error code turns a missing or unreadable path into false instead of an exception.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string Join(const std::vector<DataLogEvent>& events) {
    std::string text;
    for (const auto& e : events) text += e.ToLine() + "\n";
    return text;
}

}  // namespace

std::string SimulationRoot() {
    // An empty variable counts as unset.
    if (const char* folder = std::getenv("HORALIS_RSI_SIM"); folder && *folder) return folder;
    return (fs::path(win::InstallationRoot()) / "rsisim").string();
}

// The index is widened before one is added, so the largest index cannot overflow: index 0 gives
// "com1", and 2147483647 gives "com2147483648".
std::string ComLineName(int32_t portIndex) { return "com" + std::to_string(static_cast<int64_t>(portIndex) + 1); }

std::optional<std::string> PhoneLineName(std::string_view phone) {
    // Only the digits are kept: "+49 30 1234" gives "phone-49301234".
    std::string digits;
    for (char c : phone)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return std::nullopt;
    return "phone-" + digits;
}

std::optional<std::string> NetLineName(std::string_view address, std::string_view port) {
    const auto plain = [](std::string_view text) {
        return !text.empty() && text.size() <= 64 && text != "." && text != ".." &&
               std::all_of(text.begin(), text.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':'; });
    };
    if (!plain(address) || !plain(port)) return std::nullopt;
    return "net-" + std::string(address) + "-" + std::string(port);
}

bool LineExists(const std::string& root, const std::string& line) { return IsDir(root + "/" + line); }

int32_t LineBaud(const std::string& root, const std::string& line) {
    const auto text = win::ReadFileContents(root + "/" + line + "/baud");
    if (!text) return 0;
    try {
        // stol reads a leading number and ignores what follows it, so "9600\n" gives 9600. Text
        // without a leading number raises and is reported as an error of the file.
        return static_cast<int32_t>(std::stol(*text));
    } catch (const std::exception&) {
        throw rtl::Exception(root + "/" + line + "/baud holds no speed");
    }
}

void MakeLine(const std::string& root, const std::string& line, int32_t baud) {
    // create_directories raises on failure. With baud 0, any baud file already there is left as it
    // was.
    fs::create_directories(root + "/" + line);
    if (baud != 0) win::WriteFileAtomic(root + "/" + line + "/baud", std::to_string(baud) + "\n");
}

bool SleepSkipped(const std::string& root) {
    const auto text = win::ReadFileContents(root + "/config");
    if (!text) return false;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string a, b, c;
        // Only a line of exactly the two words "sleep skip" counts, however they are spaced.
        if ((words >> a >> b) && !(words >> c) && a == "sleep" && b == "skip") return true;
    }
    return false;
}

ReaderFolder::ReaderFolder(const std::string& root, const std::string& line, int address)
    : path_(root + "/" + line + "/reader-" + std::to_string(address)) {}

bool ReaderFolder::Exists() const { return IsDir(path_); }

void ReaderFolder::Make() const { fs::create_directories(path_); }

std::vector<DataLogEvent> ReaderFolder::Events(const std::string& name) const {
    std::vector<DataLogEvent> events;
    const std::string file = path_ + "/" + name;
    const auto text = win::ReadFileContents(file);
    if (!text) return events;
    std::istringstream in(*text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but still counted, so an error names the line's number in the
        // file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto event = DataLogEvent::FromLine(line);
        if (!event) throw rtl::Exception(file + ": line " + std::to_string(number) + " is not an event");
        events.push_back(*event);
    }
    return events;
}

std::vector<DataLogEvent> ReaderFolder::PendingEvents() const { return Events(kPending); }
std::vector<DataLogEvent> ReaderFolder::ReadEvents() const { return Events(kRead); }

void ReaderFolder::Queue(const DataLogEvent& event) const {
    // The read-append-write runs under the pending file's lock, the same lock that TakeNext takes.
    win::FileLock lock(path_ + "/" + kPending);
    auto events = PendingEvents();
    events.push_back(event);
    win::WriteFileAtomic(path_ + "/" + kPending, Join(events));
}

std::optional<DataLogEvent> ReaderFolder::TakeNext() const {
    // The read file is written only here, under the pending file's lock.
    win::FileLock lock(path_ + "/" + kPending);
    auto events = PendingEvents();
    if (events.empty()) return std::nullopt;
    const DataLogEvent next = events.front();
    // The read file gets the event before the pending file loses it: a crash in between shows it twice
    // rather than never.
    auto read = ReadEvents();
    read.push_back(next);
    win::WriteFileAtomic(path_ + "/" + kRead, Join(read));
    events.erase(events.begin());
    win::WriteFileAtomic(path_ + "/" + kPending, Join(events));
    return next;
}

void ReaderFolder::Store(const std::string& name, const uint8_t* bytes, size_t size) const {
    const fs::path file = fs::path(path_) / name;
    // Creates sub-folders such as users on first use.
    fs::create_directories(file.parent_path());
    win::WriteFileAtomic(file.string(), std::string_view(reinterpret_cast<const char*>(bytes), size));
}

std::optional<std::string> ReaderFolder::Load(const std::string& name) const {
    return win::ReadFileContents(path_ + "/" + name);
}

bool ReaderFolder::Remove(const std::string& name) const {
    std::error_code ec;
    // Returns false when nothing was removed, a missing file included; errors do not raise.
    return fs::remove(fs::path(path_) / name, ec);
}

std::vector<std::string> ReaderFolder::List(const std::string& subFolder) const {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing sub-folder leaves the error code set and the loop empty, which gives an empty
    // list. Only regular files are named.
    for (const auto& entry : fs::directory_iterator(fs::path(path_) / subFolder, ec))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ReaderFolder::Clear(const std::string& subFolder) const {
    // The results of the removals are ignored, and the sub-folder itself stays.
    for (const auto& name : List(subFolder)) Remove(subFolder + "/" + name);
}

// The names are relative to the reader folder: badge 1234 gives "users/0000001234.usr".
std::string UserFile(const uint8_t* id) { return std::string(kUsers) + "/" + IdHex(id) + ".usr"; }
std::string ExtUserFile(const uint8_t* id) { return std::string(kUsers) + "/" + IdHex(id) + ".ext"; }
std::string MessageFile(const uint8_t* id) { return std::string(kMessages) + "/" + IdHex(id) + ".msg"; }

}  // namespace handreader
