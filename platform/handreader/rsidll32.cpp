// The hand-reader library stand-in (libRSIDLL32.so): the entry points of rsidll32.h over simulated readers
// kept in the simulation folder (SimulationFolder.h). No device, socket or thread: a channel is an entry in
// this process's table that names a line folder, and a reader is a folder on that line.
//
// Channels: rsiInstallChannel hands out a handle for a serial port; rsiOpenDirectChannel opens its line
// com<n> (refused when the line is missing or its baud file names another speed), rsiOpenModemChannel the
// line phone-<digits>, rsiOpenCustomChannel the line the emulated Hayes modem is connected to; rsiInitWsock
// opens net-<address>-<port> and returns its handle. The rsiCOM* calls talk to the emulated modem: "OK" to
// every command, "CONNECT 9600" to a dial of a number whose phone- line exists, "NO CARRIER" otherwise;
// dropping DTR hangs up.
//
// Every call is written to calls.log (CallLog.h) and may be made to fail by the script (ScriptedFailures.h);
// a scripted failure changes nothing, except that rsiGetDataLogElement with repeat flag 0 still takes the
// event off the log (the reader sent it and the line lost it). A reader keeps the answer of its last flag-0
// data-log read (last.bin) for the repeat flag, as a reader does in its memory. A scripted kill ends the
// process in the call: rsiGetDataLogElement with repeat flag 0 after the event has left the log, any other
// call at once.
#include "platform/handreader/rsidll32.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/handreader/ByteOrder.h"
#include "platform/handreader/CallLog.h"
#include "platform/handreader/DataLogEvent.h"
#include "platform/handreader/ReaderId.h"
#include "platform/handreader/ScriptedFailures.h"
#include "platform/handreader/SimulationFolder.h"

namespace {

using namespace handreader;

constexpr int32_t kOk = 0;
constexpr int32_t kFail = 1;

constexpr size_t kStatusSize = 96;
constexpr size_t kStatusPending = 48;
constexpr size_t kSetupSize = 144;
constexpr size_t kUserSize = 24;
constexpr size_t kExtUserSize = 92;
constexpr size_t kUserMessageSize = 37;

struct Channel {
    int32_t port = -1;  // serial port index, -1 for a network channel
    std::string line;   // the open line folder, empty while none is open
    int reader = -1;    // the current reader's address
    int32_t baud = 0;
    bool dtr = false;
    bool carrier = false;  // the emulated modem is connected to connectedLine
    std::string connectedLine;
    std::string modemInput;
    std::deque<std::string> modemReplies;
    std::optional<std::string> stagedSetup;  // setup record waiting for rsiUpdateNVRam
};

std::map<int32_t, Channel>& Channels() {
    static std::map<int32_t, Channel> channels;
    return channels;
}

int32_t NewChannel(Channel channel) {
    static int32_t next = 0;
    ++next;
    if (next <= 0) next = 1;
    Channels()[next] = std::move(channel);
    return next;
}

// One library call: finds its channel, checks the script, and writes the call's line when it ends.
class Call {
public:
    Call(const char* entryPoint, std::optional<int32_t> channel) : entryPoint_(entryPoint), root_(SimulationRoot()) {
        if (channel) {
            handle_ = *channel;
            const auto it = Channels().find(*channel);
            if (it != Channels().end()) ch = &it->second;
        }
    }

    template <typename T>
    void Arg(const char* name, const T& value) {
        args_ += std::string(" ") + name + "=" + std::to_string(value);
    }
    void Text(const char* name, std::string_view value) { args_ += std::string(" ") + name + "=" + QuotedText(value); }

    const std::string& Root() const { return root_; }
    // The line the call works on: the channel's open line, else its port's line, else `target` when set.
    std::string Line() const {
        if (!target_.empty()) return target_;
        if (!ch) return {};
        if (!ch->line.empty()) return ch->line;
        return ch->port >= 0 ? ComLineName(ch->port) : std::string();
    }
    void SetTarget(std::string line) { target_ = std::move(line); }
    // What the script makes of the call; a dropped connection also takes the channel's line away. A kill is
    // left to the caller.
    ScriptedOutcome Outcome() const {
        const ScriptedOutcome outcome = ConsumeScriptedOutcome(root_, {entryPoint_, Line(), ch ? ch->reader : -1});
        if (outcome == ScriptedOutcome::Drop && ch) {
            ch->line.clear();
            ch->carrier = false;
        }
        return outcome;
    }
    // Whether the script makes the call fail; a scripted kill ends the process here.
    bool Scripted() const {
        const ScriptedOutcome outcome = Outcome();
        if (outcome == ScriptedOutcome::Kill) KillProcess();
        return outcome != ScriptedOutcome::Pass;
    }
    // The process dies as a killed poller does: no handler, no exit code of its own.
    static void KillProcess() { ::kill(::getpid(), SIGKILL); }
    // The current reader's folder, or nullopt when the channel has no open line or no reader.
    std::optional<ReaderFolder> Reader() const {
        if (!ch || ch->line.empty() || ch->reader < 0) return std::nullopt;
        return ReaderFolder(root_, ch->line, ch->reader);
    }
    void Waited() { waited_ = true; }
    bool SleepSkipped() const { return handreader::SleepSkipped(root_); }

    int32_t Finish(int32_t result) {
        std::string line = entryPoint_;
        line += " channel=" + (handle_ ? std::to_string(*handle_) : std::string("-"));
        line += " reader=" + (ch && ch->reader >= 0 ? std::to_string(ch->reader) : std::string("-"));
        line += args_;
        if (waited_) line += " waited";
        line += " result=" + std::to_string(result);
        AppendCallLine(root_, line);
        return result;
    }

    Channel* ch = nullptr;

private:
    const char* entryPoint_;
    std::string root_;
    std::optional<int32_t> handle_;
    std::string args_;
    std::string target_;
    bool waited_ = false;
};

// Runs one entry point: a failure that raises (an unreadable folder or file) is a failed call.
int32_t Run(const char* entryPoint, std::optional<int32_t> channel, const std::function<int32_t(Call&)>& body,
            int32_t failure = kFail) {
    std::optional<Call> call;
    try {
        call.emplace(entryPoint, channel);
        return call->Finish(body(*call));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "RSIDLL32: %s: %s\n", entryPoint, e.what());
        return call ? call->Finish(failure) : failure;
    }
}

void FillStatus(const ReaderFolder& reader, uint8_t* status) {
    std::memset(status, 0, kStatusSize);
    WriteLE32(status + kStatusPending, static_cast<uint32_t>(reader.PendingCount()));
}

// The reader's own setup until one is written: its menu passwords "1" to "5" (held in the library's order,
// Special first), threshold 125 and byte 100 set. Nothing of the poller's defaults is implied.
std::string FactorySetup() {
    std::string setup(kSetupSize, '\0');
    for (int i = 0; i < 5; ++i) setup[10 * i] = static_cast<char>('5' - i);
    setup[50] = 125;
    setup[100] = 1;
    return setup;
}

// A call on the channel's current reader: it fails without one, or when the script says so.
int32_t ReaderCall(const char* entryPoint, int32_t channel,
                   const std::function<int32_t(Call&, const ReaderFolder&)>& body) {
    return Run(entryPoint, channel, [&](Call& c) {
        const auto reader = c.Reader();
        if (!reader || c.Scripted()) return kFail;
        return body(c, *reader);
    });
}

// A record call that stores its bytes in the current reader's folder.
int32_t StoreRecord(const char* entryPoint, int32_t channel, const uint8_t* bytes, size_t size,
                    const std::function<std::string()>& name) {
    return ReaderCall(entryPoint, channel, [&](Call&, const ReaderFolder& reader) {
        if (!bytes) return kFail;
        reader.Store(name(), bytes, size);
        return kOk;
    });
}

int32_t ChannelOnly(const char* entryPoint, int32_t channel, const std::function<int32_t(Call&)>& body) {
    return Run(entryPoint, channel, [&](Call& c) {
        if (!c.ch || c.Scripted()) return kFail;
        return body(c);
    });
}

// The modem's answer to one command line (without its CR).
void ModemCommand(Call& c, const std::string& command) {
    Channel& ch = *c.ch;
    std::string upper;
    for (char x : command) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(x)));
    if (upper.rfind("ATD", 0) == 0) {
        const auto line = PhoneLineName(command.substr(upper.rfind("ATDT", 0) == 0 ? 4 : 3));
        if (line && LineExists(c.Root(), *line)) {
            ch.carrier = true;
            ch.connectedLine = *line;
            ch.modemReplies.push_back("CONNECT 9600");
        } else {
            ch.modemReplies.push_back("NO CARRIER");
        }
    } else if (upper.rfind("AT", 0) == 0) {
        ch.modemReplies.push_back("OK");
    } else if (!upper.empty()) {
        ch.modemReplies.push_back("ERROR");
    }
}

void HangUpModem(Channel& ch) {
    ch.carrier = false;
    if (!ch.connectedLine.empty() && ch.line == ch.connectedLine) {
        ch.line.clear();
        ch.reader = -1;
    }
    ch.connectedLine.clear();
}

}  // namespace

RSI_EXPORT int32_t rsiStartupWsock() {
    return Run("rsiStartupWsock", std::nullopt, [](Call& c) { return c.Scripted() ? kFail : kOk; });
}

RSI_EXPORT int32_t rsiCleanupWsock() {
    return Run("rsiCleanupWsock", std::nullopt, [](Call& c) { return c.Scripted() ? kFail : kOk; });
}

RSI_EXPORT int32_t rsiInitWsock(const char* address, int32_t port) {
    return Run(
        "rsiInitWsock", std::nullopt,
        [&](Call& c) -> int32_t {
            const std::string text = address ? address : "";
            c.Text("address", text);
            c.Arg("port", port);
            const auto line = NetLineName(text, std::to_string(port));
            if (line) c.SetTarget(*line);
            if (!line || !LineExists(c.Root(), *line) || c.Scripted()) return 0;
            Channel channel;
            channel.line = *line;
            return NewChannel(channel);
        },
        0);
}

RSI_EXPORT int32_t rsiCloseWsock(int32_t channel) {
    return ChannelOnly("rsiCloseWsock", channel, [&](Call& c) {
        c.ch = nullptr;
        Channels().erase(channel);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiInstallChannel(int32_t portIndex) {
    return Run(
        "rsiInstallChannel", std::nullopt,
        [&](Call& c) -> int32_t {
            c.Arg("port", portIndex);
            if (portIndex < 0) return 0;
            c.SetTarget(ComLineName(portIndex));
            if (c.Scripted()) return 0;
            Channel channel;
            channel.port = portIndex;
            return NewChannel(channel);
        },
        0);
}

RSI_EXPORT int32_t rsiOpenDirectChannel(int32_t channel, int32_t baud) {
    return Run("rsiOpenDirectChannel", channel, [&](Call& c) {
        c.Arg("baud", baud);
        if (!c.ch || c.ch->port < 0 || c.Scripted()) return kFail;
        const std::string line = ComLineName(c.ch->port);
        if (!LineExists(c.Root(), line)) return kFail;
        const int32_t lineBaud = LineBaud(c.Root(), line);
        if (lineBaud != 0 && lineBaud != baud) return kFail;
        c.ch->line = line;
        c.ch->baud = baud;
        return kOk;
    });
}

RSI_EXPORT int32_t rsiOpenModemChannel(int32_t channel, int32_t baud, const char* phone, int32_t speaker) {
    return Run("rsiOpenModemChannel", channel, [&](Call& c) {
        const std::string number = phone ? phone : "";
        c.Arg("baud", baud);
        c.Text("phone", number);
        c.Arg("speaker", speaker);
        if (!c.ch || c.Scripted()) return kFail;
        const auto line = PhoneLineName(number);
        if (!line || !LineExists(c.Root(), *line)) return kFail;
        c.ch->line = *line;
        c.ch->baud = baud;
        return kOk;
    });
}

RSI_EXPORT int32_t rsiOpenCustomChannel(int32_t channel) {
    return ChannelOnly("rsiOpenCustomChannel", channel, [](Call& c) {
        if (!c.ch->carrier || !LineExists(c.Root(), c.ch->connectedLine)) return kFail;
        c.ch->line = c.ch->connectedLine;
        return kOk;
    });
}

RSI_EXPORT int32_t rsiSetHandReader(int32_t channel, uint8_t address, uint8_t* status) {
    return Run("rsiSetHandReader", channel, [&](Call& c) {
        c.Arg("address", static_cast<int>(address));
        if (!c.ch || c.ch->line.empty() || !status || c.Scripted()) return kFail;
        const ReaderFolder reader(c.Root(), c.ch->line, address);
        if (!reader.Exists()) return kFail;
        if (c.ch->reader != address) c.ch->stagedSetup.reset();
        c.ch->reader = address;
        FillStatus(reader, status);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiCloseChannel(int32_t channel) {
    return ChannelOnly("rsiCloseChannel", channel, [&](Call& c) {
        c.ch = nullptr;
        Channels().erase(channel);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiCOMGetString(int32_t channel, char* buffer, int32_t maxLength, int32_t terminator,
                                   int32_t timeoutMs) {
    return Run("rsiCOMGetString", channel, [&](Call& c) {
        c.Arg("max", maxLength);
        c.Arg("terminator", terminator);
        c.Arg("timeout", timeoutMs);
        if (!c.ch || !buffer || maxLength <= 0 || c.Scripted()) return kFail;
        std::string reply;
        if (!c.ch->modemReplies.empty()) {
            reply = c.ch->modemReplies.front();
            c.ch->modemReplies.pop_front();
        } else if (!c.SleepSkipped() && timeoutMs > 0) {
            ::usleep(static_cast<useconds_t>(timeoutMs) * 1000);
            c.Waited();
        }
        if (reply.size() > static_cast<size_t>(maxLength)) reply.resize(static_cast<size_t>(maxLength));
        std::memcpy(buffer, reply.data(), reply.size());
        buffer[reply.size()] = '\0';
        return reply.empty() ? kFail : kOk;
    });
}

RSI_EXPORT int32_t rsiCOMPutBuffer(int32_t channel, const char* text, int32_t length) {
    return Run("rsiCOMPutBuffer", channel, [&](Call& c) {
        const std::string data = text && length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
        c.Arg("length", length);
        c.Text("text", data);
        if (!c.ch || c.Scripted()) return kFail;
        std::string& input = c.ch->modemInput;
        input += data;
        // The escape sequence returns the modem to command mode, which answers "OK".
        if (const auto escape = input.find("+++"); escape != std::string::npos) {
            input.erase(0, escape + 3);
            c.ch->modemReplies.push_back("OK");
        }
        for (auto cr = input.find('\r'); cr != std::string::npos; cr = input.find('\r')) {
            ModemCommand(c, input.substr(0, cr));
            input.erase(0, cr + 1);
        }
        return kOk;
    });
}

RSI_EXPORT int32_t rsiCOMDtr(int32_t channel, int32_t on) {
    return Run("rsiCOMDtr", channel, [&](Call& c) {
        c.Arg("dtr", on);
        if (!c.ch || c.Scripted()) return kFail;
        if (c.ch->dtr && !on) HangUpModem(*c.ch);
        c.ch->dtr = on != 0;
        return kOk;
    });
}

RSI_EXPORT int32_t rsiCOMBaudRate(int32_t channel, int32_t baud) {
    return Run("rsiCOMBaudRate", channel, [&](Call& c) {
        c.Arg("baud", baud);
        if (!c.ch || c.Scripted()) return kFail;
        c.ch->baud = baud;
        return kOk;
    });
}

RSI_EXPORT int32_t rsiSleep(int32_t channel, int32_t milliseconds) {
    return Run("rsiSleep", channel, [&](Call& c) {
        c.Arg("ms", milliseconds);
        if (c.Scripted()) return kFail;
        if (milliseconds > 0 && !c.SleepSkipped()) {
            ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
            c.Waited();
        }
        return kOk;
    });
}

RSI_EXPORT int32_t rsiHereIsUserRecord(int32_t channel, const uint8_t* userRecord) {
    return StoreRecord("rsiHereIsUserRecord", channel, userRecord, kUserSize, [&] { return UserFile(userRecord); });
}

RSI_EXPORT int32_t rsiHereIsSetupData(int32_t channel, const uint8_t* setupRecord) {
    return ReaderCall("rsiHereIsSetupData", channel, [&](Call& c, const ReaderFolder&) {
        if (!setupRecord) return kFail;
        c.ch->stagedSetup = std::string(reinterpret_cast<const char*>(setupRecord), kSetupSize);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiClearUserDataBase(int32_t channel) {
    return ReaderCall("rsiClearUserDataBase", channel, [&](Call&, const ReaderFolder& reader) {
        reader.Clear(kUsers);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiHereIsTime(int32_t channel, const uint8_t* readerTime) {
    return StoreRecord("rsiHereIsTime", channel, readerTime, 6, [] { return kClockFile; });
}

RSI_EXPORT int32_t rsiSendStatusCRC(int32_t channel, uint8_t* status) {
    return ReaderCall("rsiSendStatusCRC", channel, [&](Call&, const ReaderFolder& reader) {
        if (!status) return kFail;
        FillStatus(reader, status);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiHereIsDisplayMessage(int32_t channel, const uint8_t* displayMessage) {
    return StoreRecord("rsiHereIsDisplayMessage", channel, displayMessage, 44, [] { return kDisplayFile; });
}

RSI_EXPORT int32_t rsiSetTimeZoneTable(int32_t channel, const uint8_t* timeZoneTable) {
    return StoreRecord("rsiSetTimeZoneTable", channel, timeZoneTable, 2208, [] { return kTimeZoneFile; });
}

RSI_EXPORT int32_t rsiHereIsFkeyData(int32_t channel, const uint8_t* fkeyData) {
    return StoreRecord("rsiHereIsFkeyData", channel, fkeyData, 4096, [] { return kFkeyFile; });
}

RSI_EXPORT int32_t rsiTextToID(const char* text, uint8_t* id) {
    return Run("rsiTextToID", std::nullopt, [&](Call& c) {
        if (!text || !id || c.Scripted()) return kFail;
        const auto value = BadgeToId(text);
        if (!value) return kFail;
        std::memcpy(id, value->data(), value->size());
        return kOk;
    });
}

RSI_EXPORT int32_t rsiIDToText(const uint8_t* id, char* text) {
    return Run("rsiIDToText", std::nullopt, [&](Call& c) {
        if (!id || !text || c.Scripted()) return kFail;
        const auto badge = IdToBadge(id);
        if (!badge) return kFail;
        std::memcpy(text, badge->c_str(), badge->size() + 1);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiGetUserRecord(int32_t channel, const uint8_t* id, uint8_t* userRecord) {
    return ReaderCall("rsiGetUserRecord", channel, [&](Call&, const ReaderFolder& reader) {
        if (!id || !userRecord) return kFail;
        const auto bytes = reader.Load(UserFile(id));
        if (!bytes || bytes->size() != kUserSize) return kFail;
        std::memcpy(userRecord, bytes->data(), kUserSize);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiSetBellSchedule(int32_t channel, const uint8_t* bellSchedule) {
    return StoreRecord("rsiSetBellSchedule", channel, bellSchedule, 400, [] { return kBellFile; });
}

RSI_EXPORT int32_t rsiGetSetupData(int32_t channel, uint8_t* setupRecord) {
    return ReaderCall("rsiGetSetupData", channel, [&](Call&, const ReaderFolder& reader) {
        if (!setupRecord) return kFail;
        const std::string setup = reader.Load(kSetupFile).value_or(FactorySetup());
        if (setup.size() != kSetupSize) return kFail;
        std::memcpy(setupRecord, setup.data(), kSetupSize);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiGetDataLogElement(int32_t channel, uint8_t* record, int32_t repeat) {
    return Run("rsiGetDataLogElement", channel, [&](Call& c) {
        c.Arg("repeat", repeat);
        const auto reader = c.Reader();
        if (!reader || !record) return kFail;
        const ScriptedOutcome outcome = c.Outcome();
        // The reader keeps its last answer for the repeat flag, whichever channel or process asks.
        if (repeat == 0) {
            const auto event = reader->TakeNext();
            const DataLogRecord answer = event ? event->ToRecord() : DataLogRecord{};
            reader->Store(kLastElementFile, answer.data(), answer.size());
        }
        if (outcome == ScriptedOutcome::Kill) Call::KillProcess();
        if (outcome != ScriptedOutcome::Pass) return kFail;
        DataLogRecord answer{};
        const auto last = reader->Load(kLastElementFile);
        if (last && last->size() == answer.size()) std::memcpy(answer.data(), last->data(), answer.size());
        std::memcpy(record, answer.data(), answer.size());
        return kOk;
    });
}

RSI_EXPORT int32_t rsiSetExtUserData(int32_t channel, const uint8_t* data) {
    return Run("rsiSetExtUserData", channel, [](Call&) { return kFail; });
}

RSI_EXPORT int32_t rsiHereIsExtUserRecord(int32_t channel, const uint8_t* extUserRecord) {
    return ReaderCall("rsiHereIsExtUserRecord", channel, [&](Call&, const ReaderFolder& reader) {
        if (!extUserRecord) return kFail;
        // The extended record begins with the user record, which the reader then also knows.
        reader.Store(ExtUserFile(extUserRecord), extUserRecord, kExtUserSize);
        reader.Store(UserFile(extUserRecord), extUserRecord, kUserSize);
        return kOk;
    });
}

RSI_EXPORT int32_t rsiAddUserMessage(int32_t channel, const uint8_t* userMessage, uint8_t* workArea) {
    return StoreRecord("rsiAddUserMessage", channel, userMessage, kUserMessageSize,
                       [&] { return MessageFile(userMessage); });
}

RSI_EXPORT int32_t rsiRemoveUserMessage(int32_t channel, const uint8_t* id) {
    return ReaderCall("rsiRemoveUserMessage", channel, [&](Call&, const ReaderFolder& reader) {
        if (!id) return kFail;
        return reader.Remove(MessageFile(id)) ? kOk : kFail;
    });
}

RSI_EXPORT int32_t rsiClearUserMessages(int32_t channel) {
    return ReaderCall("rsiClearUserMessages", channel, [&](Call&, const ReaderFolder& reader) {
        reader.Clear(kMessages);
        return kOk;
    });
}

#ifndef RSI_WITHOUT_UPDATE_NVRAM
RSI_EXPORT int32_t rsiUpdateNVRam(int32_t channel) {
    return ReaderCall("rsiUpdateNVRam", channel, [&](Call& c, const ReaderFolder& reader) {
        if (c.ch->stagedSetup) {
            reader.Store(kSetupFile, reinterpret_cast<const uint8_t*>(c.ch->stagedSetup->data()), kSetupSize);
            c.ch->stagedSetup.reset();
        }
        return kOk;
    });
}
#endif
