/*
 * Simulates hand readers as folders of files, for the rsisim tool. RunSimCommand takes an optional
 * "--folder DIR", finds the root (by default under the installation), creates it, wraps the
 * remaining words in a Command and passes the first word to Run. The "config", "line" and "reader"
 * commands write settings or make folders. Every other command first resolves LINE ADDRESS to an
 * existing ReaderFolder, then reads its own words: it queues DataLogEvents and echoes each one,
 * stores a user record, or prints the reader's contents. A UsageError ends with status 2 and the
 * usage text; any other exception ends with status 1.
 */
#include "tools/rsisim/SimCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/handreader/ByteOrder.h"
#include "platform/handreader/DataLogEvent.h"
#include "platform/handreader/ReaderId.h"
#include "platform/handreader/SimulationFolder.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"

namespace rsisim {
namespace {

using handreader::DataLogEvent;
using handreader::ReaderFolder;

// A command line that cannot be carried out as given.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Event type numbers given to the events the verbs below build; "event" can give any type
// directly.
constexpr uint32_t kTemplate = 1;
constexpr uint32_t kClock = 7;
constexpr uint32_t kData = 15;
constexpr uint32_t kMessageShown = 21;

// All of the text must be used, so "0x10" fails: stol reads "0", used is 1, not 4. stol's
// invalid_argument and out_of_range both derive from logic_error, and both end up as the same
// UsageError as an out-of-range value.
long Number(const std::string& text, long low, long high, const char* what) {
    try {
        size_t used = 0;
        const long value = std::stol(text, &used, 10);
        if (used == text.size() && value >= low && value <= high) return value;
    } catch (const std::logic_error&) {
    }
    throw UsageError(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ": " + text);
}

// Empty, non-digit or over-long text gives no value from BcdValue and becomes a usage error.
uint32_t Bcd(const std::string& digits, const char* what) {
    const auto value = handreader::BcdValue(digits);
    if (!value) throw UsageError(std::string(what) + " must be one to eight decimal digits: " + digits);
    return *value;
}

// "[-]whole<sep>part" with a two-digit part: the signed whole count in the low 16 bits, the part in the
// third byte (hours and minutes, or units and hundredths).
uint32_t SignedPair(const std::string& text, char separator, long partLimit, const char* what) {
    // E.g. "-1:30" with ':': sep is 2 and exactly two characters follow it, whole is 1, part is
    // 30, low is the 16-bit form of -1 (0xFFFF), and the result is 0x001EFFFF.
    const auto sep = text.find(separator);
    const bool negative = !text.empty() && text[0] == '-';
    // Two checks: sep == 0 refuses ":30", and the size test requires exactly two digits after the
    // separator, so "1:5" fails. "-:30" passes here, but its empty whole part then fails in
    // Number.
    if (sep == std::string::npos || sep == 0 || text.size() - sep != 3)
        throw UsageError(std::string(what) + " must read [-]n" + separator + "nn: " + text);
    const long whole = Number(text.substr(negative ? 1 : 0, sep - (negative ? 1 : 0)), 0, 32767, what);
    const long part = Number(text.substr(sep + 1), 0, partLimit, what);
    // The sign is applied after parsing, so the whole count is kept as a 16-bit two's-complement
    // value; 32767 is the largest value that fits either way.
    const auto low = static_cast<uint16_t>(static_cast<int16_t>(negative ? -whole : whole));
    return low | (static_cast<uint32_t>(part) << 16);
}

// Reads a line description starting at a[i] and leaves i just past the words it used, so the
// caller goes on from there; "com 3" gives "com3". Phone and net names are checked by the
// handreader helpers, which give no value for bad input.
std::string LineName(const std::vector<std::string>& a, size_t& i) {
    if (i >= a.size()) throw UsageError("missing line");
    const std::string kind = a[i++];
    // Captures i by reference, so each call moves the caller's index forward.
    const auto next = [&](const char* what) {
        if (i >= a.size()) throw UsageError(std::string("missing ") + what);
        return a[i++];
    };
    if (kind == "com") return "com" + std::to_string(Number(next("port number"), 1, 256, "port number"));
    if (kind == "phone") {
        const auto name = handreader::PhoneLineName(next("phone number"));
        if (!name) throw UsageError("a phone number needs digits");
        return *name;
    }
    if (kind == "net") {
        // The address is read in its own statement because the order in which function arguments
        // are evaluated is unspecified; reading both inside one call could swap address and port.
        const std::string address = next("address");
        const auto name = handreader::NetLineName(address, next("port"));
        if (!name) throw UsageError("address and port may hold letters, digits, \".\" and \":\" only");
        return *name;
    }
    throw UsageError("a line is com N, phone NUMBER or net ADDRESS PORT, not " + kind);
}

// A cursor over the command words. i_ starts at 1 because word 0 is the verb Run dispatches on. a_
// is a reference, so the vector must outlive the Command; RunSimCommand keeps rest alive through
// Run.
class Command {
public:
    Command(const std::vector<std::string>& args, std::string root) : a_(args), root_(std::move(root)) {}

    std::string Next(const char* what) {
        if (i_ >= a_.size()) throw UsageError(std::string("missing ") + what);
        return a_[i_++];
    }
    bool More() const { return i_ < a_.size(); }
    // Any word left over is a usage error; each verb calls this after its last optional word.
    void End() const {
        if (More()) throw UsageError("unexpected " + a_[i_]);
    }
    // LINE ADDRESS of an existing reader.
    ReaderFolder Reader() {
        const std::string line = LineName(a_, i_);
        const int address = static_cast<int>(Number(Next("reader address"), 0, 255, "reader address"));
        ReaderFolder reader(root_, line, address);
        if (!reader.Exists()) throw std::runtime_error("no reader " + std::to_string(address) + " on " + line);
        return reader;
    }
    // BADGE DATE TIME of an event.
    DataLogEvent Event(uint32_t type) {
        DataLogEvent e;
        e.type = type;
        e.badge = Next("badge");
        if (!handreader::BadgeToId(e.badge)) throw UsageError("a badge is one to ten decimal digits: " + e.badge);
        const std::string date = Next("date");
        const std::string time = Next("time");
        if (!handreader::SetEventTime(e, date, time))
            throw UsageError("a time stamp is yyyy-mm-dd hh:nn[:ss]: " + date + " " + time);
        return e;
    }
    const std::string& Root() const { return root_; }
    // Copies the words from the cursor on without moving the cursor; "line" and "reader" parse
    // this copy with their own index.
    std::vector<std::string> Rest() { return {a_.begin() + static_cast<long>(i_), a_.end()}; }

private:
    const std::vector<std::string>& a_;
    size_t i_ = 1;
    std::string root_;
};

// Takes the event by value, so one parsed event can be copied under several sub-codes.
DataLogEvent With(DataLogEvent e, uint32_t subCode, uint32_t value) {
    e.subCode = subCode;
    e.value = value;
    return e;
}

// Events are queued in the order given, and each is echoed only after its Queue call returns.
void Queue(const ReaderFolder& reader, const std::vector<DataLogEvent>& events, std::ostream& out) {
    for (const auto& e : events) {
        reader.Queue(e);
        out << e.ToLine() << "\n";
    }
}

// Two upper-case hex digits per byte, e.g. bytes 0x01 0xAB give "01AB"; pair holds two digits and
// the terminator.
std::string Hex(const std::string& bytes) {
    std::string text;
    char pair[4];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        text += pair;
    }
    return text;
}

void Show(const ReaderFolder& reader, std::ostream& out) {
    const auto pending = reader.PendingEvents();
    out << "pending events: " << pending.size() << "\n";
    for (const auto& e : pending) out << "  " << e.ToLine() << "\n";
    const auto read = reader.ReadEvents();
    out << "events read: " << read.size() << "\n";
    for (const auto& e : read) out << "  " << e.ToLine() << "\n";
    // An extended user record comes with the user record it begins with: the two are counted apart, so that
    // "user records" is the number of users the reader knows.
    for (const auto& [suffix, caption] :
         {std::pair{".usr", "user records"}, std::pair{".ext", "extended user records"}}) {
        std::vector<std::string> names;
        for (const auto& name : reader.List(handreader::kUsers))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, suffix) == 0) names.push_back(name);
        out << caption << ": " << names.size() << "\n";
        for (const auto& name : names) out << "  " << name << "\n";
    }
    const auto messages = reader.List(handreader::kMessages);
    out << "user messages: " << messages.size() << "\n";
    for (const auto& name : messages) {
        // A missing message file prints as empty, and so does one of five bytes or fewer;
        // otherwise the text after the first five bytes is shown.
        const auto bytes = reader.Load(std::string(handreader::kMessages) + "/" + name).value_or("");
        out << "  " << name << " \"" << (bytes.size() > 5 ? bytes.substr(5) : std::string()) << "\"\n";
    }
    // The setup record holds the menu passwords: only its presence is shown.
    out << "setup: " << (reader.Load(handreader::kSetupFile) ? "written" : "factory") << "\n";
    if (const auto clock = reader.Load(handreader::kClockFile)) out << "clock: " << Hex(*clock) << "\n";
    if (const auto display = reader.Load(handreader::kDisplayFile))
        out << "display: \"" << (display->size() >= 41 ? display->substr(9, 32) : std::string()) << "\"\n";
    // These three files are reported by size, and only when present.
    for (const char* file : {handreader::kTimeZoneFile, handreader::kBellFile, handreader::kFkeyFile})
        if (const auto bytes = reader.Load(file)) out << file << ": " << bytes->size() << " bytes\n";
}

// "config", "line" and "reader" need no existing reader. Every other verb is checked against
// kReaderVerbs before c.Reader(), so an unknown verb gives a usage error rather than a "no reader"
// failure.
int Run(Command& c, const std::string& verb, std::ostream& out) {
    if (verb == "config") {
        const std::string setting = c.Next("setting");
        c.End();
        if (setting != "sleep-skip" && setting != "sleep-real")
            throw UsageError("config takes sleep-skip or sleep-real");
        // "sleep-real" writes an empty config file instead of removing it.
        win::WriteFileAtomic(c.Root() + "/config", setting == "sleep-skip" ? "sleep skip\n" : "");
        return 0;
    }
    if (verb == "line") {
        auto rest = c.Rest();
        size_t i = 0;
        const std::string line = LineName(rest, i);
        int32_t baud = 0;
        if (i < rest.size()) {
            // rfind at position 0 is a prefix test; a baud rate is accepted only after a com line,
            // and 0 stands for none given.
            if (line.rfind("com", 0) != 0) throw UsageError("only a com line has a baud rate");
            baud = static_cast<int32_t>(Number(rest[i++], 300, 115200, "baud rate"));
        }
        if (i < rest.size()) throw UsageError("unexpected " + rest[i]);
        handreader::MakeLine(c.Root(), line, baud);
        out << line << "\n";
        return 0;
    }
    if (verb == "reader") {
        auto rest = c.Rest();
        size_t i = 0;
        const std::string line = LineName(rest, i);
        if (i >= rest.size()) throw UsageError("missing reader address");
        const int address = static_cast<int>(Number(rest[i++], 0, 255, "reader address"));
        if (i < rest.size()) throw UsageError("unexpected " + rest[i]);
        // A reader can only be made on a line that "line" has already made.
        if (!handreader::LineExists(c.Root(), line)) throw std::runtime_error("no line " + line);
        ReaderFolder(c.Root(), line, address).Make();
        out << line << "/reader-" << address << "\n";
        return 0;
    }
    static const char* const kReaderVerbs[] = {"show",     "user",  "event", "punch",  "transfer", "alltransfer",
                                               "template", "shown", "hours", "amount", "second"};
    if (std::find(std::begin(kReaderVerbs), std::end(kReaderVerbs), verb) == std::end(kReaderVerbs))
        throw UsageError("unknown command " + verb);
    const ReaderFolder reader = c.Reader();
    if (verb == "show") {
        c.End();
        Show(reader, out);
        return 0;
    }
    if (verb == "user") {
        const std::string badge = c.Next("badge");
        const auto id = handreader::BadgeToId(badge);
        // BadgeToId accepts "0", but a user record refuses it.
        if (!id || badge == "0") throw UsageError("a badge is one to ten decimal digits, not zero: " + badge);
        // Layout of the 24-byte record: the badge id's bytes from offset 0, the fixed bytes 0x11
        // to 0x99 at 5 to 13, authority (LE32) at 16, threshold (LE16) at 20 and the time zone at
        // 22. The optional fields come in order, so a threshold needs an authority before it.
        uint8_t record[24] = {};
        std::copy(id->begin(), id->end(), record);
        for (size_t i = 0; i < 9; ++i) record[5 + i] = static_cast<uint8_t>(0x11 * (i + 1));  // a template
        // Next("") cannot fail here because More() was checked just before.
        if (c.More()) handreader::WriteLE32(record + 16, static_cast<uint32_t>(Number(c.Next(""), 0, 5, "authority")));
        if (c.More())
            handreader::WriteLE16(record + 20, static_cast<uint16_t>(Number(c.Next(""), 0, 65535, "threshold")));
        if (c.More()) record[22] = static_cast<uint8_t>(Number(c.Next(""), 0, 61, "time zone"));
        c.End();
        reader.Store(handreader::UserFile(record), record, sizeof record);
        out << handreader::UserFile(record) << "\n";
        return 0;
    }
    if (verb == "event") {
        // "event" takes TYPE SUBCODE VALUE before BADGE DATE TIME, the reverse of the other verbs,
        // as the usage text shows.
        const auto type = static_cast<uint32_t>(Number(c.Next("type"), 0, 0x7FFFFFFF, "type"));
        const auto sub = static_cast<uint32_t>(Number(c.Next("sub-code"), 0, 0x7FFFFFFF, "sub-code"));
        const auto value = static_cast<uint32_t>(Number(c.Next("value"), 0, 0x7FFFFFFF, "value"));
        const DataLogEvent e = With(c.Event(type), sub, value);
        c.End();
        Queue(reader, {e}, out);
        return 0;
    }
    if (verb == "punch") {
        DataLogEvent e = c.Event(kClock);
        // The optional words come in order: a sub-code from 0 to 255, then a department in decimal
        // digits.
        if (c.More()) e.subCode = static_cast<uint32_t>(Number(c.Next(""), 0, 255, "sub-code"));
        if (c.More()) e.value = Bcd(c.Next(""), "department");
        c.End();
        Queue(reader, {e}, out);
        return 0;
    }
    if (verb == "transfer") {
        const DataLogEvent e = c.Event(kClock);
        const std::string kind = c.Next("kind");
        // cost, department and job map to sub-codes 32, 33 and 34; 0 marks any other word.
        const uint32_t sub = kind == "cost" ? 32 : kind == "department" ? 33 : kind == "job" ? 34 : 0;
        if (sub == 0) throw UsageError("a transfer is cost, department or job, not " + kind);
        const uint32_t value = Bcd(c.Next("value"), "transfer value");
        c.End();
        Queue(reader, {With(e, sub, value)}, out);
        return 0;
    }
    if (verb == "alltransfer") {
        const DataLogEvent e = c.Event(kClock);
        std::vector<DataLogEvent> events;
        // Three events with the same badge and time stamp, taking the three values in order as
        // sub-codes 35, 36 and 37.
        for (uint32_t sub : {35u, 36u, 37u})
            events.push_back(With(e, sub, Bcd(c.Next("transfer value"), "transfer value")));
        c.End();
        Queue(reader, events, out);
        return 0;
    }
    if (verb == "template") {
        DataLogEvent e = c.Event(kTemplate);
        // The range 1 to 49 is checked while reading and the 1-or-49 rule after End, so a stray
        // extra word is reported first.
        if (c.More()) e.type = static_cast<uint32_t>(Number(c.Next(""), 1, 49, "template type"));
        c.End();
        if (e.type != 1 && e.type != 49) throw UsageError("a template event is type 1 or 49");
        Queue(reader, {e}, out);
        return 0;
    }
    if (verb == "shown") {
        const DataLogEvent e = c.Event(kMessageShown);
        c.End();
        Queue(reader, {e}, out);
        return 0;
    }
    if (verb == "hours" || verb == "amount") {
        const DataLogEvent e = c.Event(kData);
        const uint32_t code = Bcd(c.Next("entry code"), "entry code");
        const uint32_t value = verb == "hours" ? SignedPair(c.Next("hours"), ':', 59, "hours")
                                               : SignedPair(c.Next("amount"), '.', 99, "amount");
        c.End();
        // Three events with one stamp: the entry code under sub-code 21, the value under 8 (hours)
        // or 9 (amount), then a closing event with sub-code and value 0. E.g. "-1:30" as hours
        // queues 0x001EFFFF under sub-code 8.
        Queue(reader, {With(e, 21, code), With(e, verb == "hours" ? 8 : 9, value), With(e, 0, 0)}, out);
        return 0;
    }
    if (verb == "second") {
        const DataLogEvent e = c.Event(kData);
        // The copy keeps badge and type; only its time stamp is replaced from DATE2 TIME2.
        DataLogEvent second = e;
        const std::string date = c.Next("second date");
        const std::string time = c.Next("second time");
        if (!handreader::SetEventTime(second, date, time))
            throw UsageError("a time stamp is yyyy-mm-dd hh:nn[:ss]: " + date + " " + time);
        c.End();
        // The first stamp goes out with sub-code 255, the second with sub-code 0.
        Queue(reader, {With(e, 255, 0), With(second, 0, 0)}, out);
        return 0;
    }
    throw UsageError("unknown command " + verb);
}

}  // namespace

// Printed after every usage error and when no command is given.
std::string Usage() {
    return "usage: rsisim [--folder DIR] COMMAND ...\n"
           "  config sleep-skip|sleep-real\n"
           "  line com N [BAUD] | line phone NUMBER | line net ADDRESS PORT\n"
           "  reader LINE ADDRESS                     LINE is com N, phone NUMBER or net ADDRESS PORT\n"
           "  show LINE ADDRESS\n"
           "  user LINE ADDRESS BADGE [AUTHORITY [THRESHOLD [TIMEZONE]]]\n"
           "  punch LINE ADDRESS BADGE DATE TIME [SUBCODE [DEPARTMENT]]\n"
           "  transfer LINE ADDRESS BADGE DATE TIME cost|department|job VALUE\n"
           "  alltransfer LINE ADDRESS BADGE DATE TIME VALUE1 VALUE2 VALUE3\n"
           "  template LINE ADDRESS BADGE DATE TIME [1|49]\n"
           "  shown LINE ADDRESS BADGE DATE TIME\n"
           "  hours LINE ADDRESS BADGE DATE TIME ENTRYCODE [-]H:MM\n"
           "  amount LINE ADDRESS BADGE DATE TIME ENTRYCODE [-]N.NN\n"
           "  second LINE ADDRESS BADGE DATE TIME DATE2 TIME2\n"
           "  event LINE ADDRESS TYPE SUBCODE VALUE BADGE DATE TIME\n"
           "DATE is yyyy-mm-dd, TIME hh:nn[:ss]; values and entry codes are decimal digits.\n";
}

// Returns 0 on success, 1 on a failure while running, and 2 on a command line it cannot carry out.
int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest = args;
    std::string root;
    // "--folder" is recognised only as the first word and only with a folder after it; on its own
    // it stays as the verb and fails as an unknown command.
    if (rest.size() >= 2 && rest[0] == "--folder") {
        root = rest[1];
        rest.erase(rest.begin(), rest.begin() + 2);
    }
    if (rest.empty()) {
        err << Usage();
        return 2;
    }
    try {
        if (root.empty()) {
            // The default folder lies under the installation root: a missing root is refused as the programs
            // refuse it, instead of being made here for them to fail on later.
            if (const char* named = std::getenv("HORALIS_RSI_SIM"); !named || !*named)
                if (const std::string line = win::MissingInstallationLine("rsisim"); !line.empty()) {
                    err << line << "\n";
                    return 1;
                }
            root = handreader::SimulationRoot();
        }
        // Made before dispatch, so "config" and "line" can write into a fresh root.
        std::filesystem::create_directories(root);
        Command command(rest, root);
        return Run(command, rest[0], out);
    } catch (const UsageError& e) {
        err << "rsisim: " << e.what() << "\n" << Usage();
        return 2;
    } catch (const std::exception& e) {
        err << "rsisim: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace rsisim
