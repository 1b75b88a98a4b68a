/*
 * Loads the hand-reader library and binds each name in RSI_ENTRY_POINTS into a table of typed
 * function pointers, then wraps the calls. Record calls go through WithRetries, channel calls run
 * once, and every per-channel call passes the held channel_. Binding is all or nothing: the table
 * is filled only after every name resolved, and on a miss the module is freed and an exception
 * raised. A library result of 0 means success, except for rsiInstallChannel and rsiInitWsock,
 * whose result is the channel itself and where 0 means failure.
 */
#include "poller/rsi/TRsiDll32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/handreader/rsidll32.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/win/Libraries.h"

namespace poller {

// The entry points in the order they are bound, which decides the name reported first when several are
// missing.
// clang-format off
#define RSI_ENTRY_POINTS(X) \
    X(rsiStartupWsock) \
    X(rsiCleanupWsock) \
    X(rsiInitWsock) \
    X(rsiCloseWsock) \
    X(rsiInstallChannel) \
    X(rsiOpenDirectChannel) \
    X(rsiOpenModemChannel) \
    X(rsiOpenCustomChannel) \
    X(rsiSetHandReader) \
    X(rsiCloseChannel) \
    X(rsiCOMGetString) \
    X(rsiCOMPutBuffer) \
    X(rsiCOMDtr) \
    X(rsiCOMBaudRate) \
    X(rsiSleep) \
    X(rsiHereIsUserRecord) \
    X(rsiHereIsSetupData) \
    X(rsiClearUserDataBase) \
    X(rsiHereIsTime) \
    X(rsiSendStatusCRC) \
    X(rsiHereIsDisplayMessage) \
    X(rsiSetTimeZoneTable) \
    X(rsiHereIsFkeyData) \
    X(rsiTextToID) \
    X(rsiIDToText) \
    X(rsiGetUserRecord) \
    X(rsiSetBellSchedule) \
    X(rsiGetSetupData) \
    X(rsiGetDataLogElement) \
    X(rsiSetExtUserData) \
    X(rsiHereIsExtUserRecord) \
    X(rsiAddUserMessage) \
    X(rsiRemoveUserMessage) \
    X(rsiClearUserMessages) \
    X(rsiUpdateNVRam)
// clang-format on

struct TRsiDll32::EntryPoints {
// Each slot takes the pointer type of the function declared in rsidll32.h, so every call is
// checked against that header.
#define RSI_DECLARE(name) decltype(&::name) name = nullptr;
    RSI_ENTRY_POINTS(RSI_DECLARE)
#undef RSI_DECLARE
};

namespace {

constexpr const char* kPrefix = "RSIDLL32.DLL ";
constexpr int32_t kDialTimeoutMs = 50000;
constexpr int32_t kReadTimeoutMs = 1000;
constexpr size_t kModemBufferSize = 100;
constexpr size_t kIdTextSize = 20;

// The loader's text goes to standard error only when it is non-empty; the exception carries only
// the numeric code.
[[noreturn]] void Raise(const char* what, const win::LibraryError& error) {
    if (!error.text.empty()) std::fprintf(stderr, "%s%s: %s\n", kPrefix, what, error.text.c_str());
    throw rtl::Exception(std::string(kPrefix) + what + " with error #" + std::to_string(error.code));
}

}  // namespace

TRsiDll32::TRsiDll32(std::string_view library) : fn_(std::make_unique<EntryPoints>()) {
    win::LibraryError error;
    module_ = win::LoadLibrary(library, &error);
    if (!module_) Raise("load failed", error);
    // Addresses are gathered in a local table and copied into fn_ only when all are bound, so fn_
    // never holds a partial set.
    EntryPoints bound;
    const auto bind = [&](const char* name, auto& slot) {
        void* address = win::GetProcAddress(module_, name, &error);
        if (!address) return false;
        // The raw address is cast to the slot's own pointer type, taken from the deduced reference
        // with its reference removed.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
        return true;
    };
#define RSI_BIND(name) &&bind(#name, bound.name)
    // Expands to true && bind(...) && ... in list order; && stops at the first missing name, so
    // error describes that name.
    const bool complete = true RSI_ENTRY_POINTS(RSI_BIND);
#undef RSI_BIND
    if (!complete) {
        // A constructor that raises gets no destructor call, so the module is freed here.
        win::FreeLibrary(module_);
        module_ = nullptr;
        Raise("initialization failed", error);
    }
    *fn_ = bound;
}

// A refusal to free is written out rather than thrown, because an exception must not leave a
// destructor.
TRsiDll32::~TRsiDll32() {
    try {
        Release();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

void TRsiDll32::Release() {
    // module_ and the table are cleared before freeing, so both stay cleared even when Raise
    // throws, and a second Release finds nothing to free.
    win::Module* module = module_;
    module_ = nullptr;
    *fn_ = EntryPoints{};
    win::LibraryError error;
    if (module && !win::FreeLibrary(module, &error)) Raise("free rsi32.dll failed", error);
}

// One call, then up to retries_ more while the result is nonzero; with retries_ 2 that is at most
// 3 calls, and with 0 or a negative count only one.
template <typename Call>
bool TRsiDll32::WithRetries(const Call& call) {
    int32_t result = call();
    for (int32_t extra = 0; result != 0 && extra < retries_; ++extra) result = call();
    return result == 0;
}

bool TRsiDll32::TextToID(const std::string& text, TRsiID& id) {
    if (fn_->rsiTextToID(text.c_str(), id.data()) == 0) return true;
    id.fill(0);
    return false;
}

bool TRsiDll32::IDToText(const TRsiID& id, std::string& text) {
    // The area is read only up to its first zero byte, whatever the library left in it.
    char area[kIdTextSize] = {};
    const bool ok = fn_->rsiIDToText(id.data(), area) == 0;
    // The last byte is forced to zero, so std::string(area) stops within the 20 bytes.
    area[kIdTextSize - 1] = '\0';
    text = ok ? std::string(area) : std::string();
    return ok;
}

bool TRsiDll32::GetDataLogElement(TRsiDataLogRecord& record, bool repeat) {
    record.fill(0);
    int32_t result = fn_->rsiGetDataLogElement(channel_, record.data(), repeat ? 1 : 0);
    // The retries always pass flag 1, asking again for the last answer, whatever flag the first
    // call used.
    for (int repeat = 0; result != 0 && repeat < 10; ++repeat)
        result = fn_->rsiGetDataLogElement(channel_, record.data(), 1);
    return result == 0;
}

bool TRsiDll32::GetSetupData(TRsiSetupRecord& record) {
    const bool ok = WithRetries([&] {
        // Zeroed before every attempt, so a failed attempt leaves nothing behind in the record.
        record.fill(0);
        return fn_->rsiGetSetupData(channel_, record.data());
    });
    // Swapped only on success; HereIsSetupData swaps a copy back, so callers always see program
    // order and their record is never changed.
    if (ok) SwapSetupPasswordPairs(record);
    return ok;
}

bool TRsiDll32::HereIsSetupData(const TRsiSetupRecord& record) {
    TRsiSetupRecord libraryOrder = record;
    SwapSetupPasswordPairs(libraryOrder);
    if (!WithRetries([&] { return fn_->rsiHereIsSetupData(channel_, libraryOrder.data()); })) return false;
    // The save to non-volatile memory is tried once, without retries.
    return fn_->rsiUpdateNVRam(channel_) == 0;
}

bool TRsiDll32::HereIsTime(rtl::TDateTime dateTime) {
    const TRsiTime time = EncodeRsiTime(dateTime);
    return WithRetries([&] { return fn_->rsiHereIsTime(channel_, time.data()); });
}

bool TRsiDll32::HereIsDisplayMessage(int32_t mode, uint8_t value, const std::string& text, const std::string& badge) {
    TRsiID id{};
    // With mode 0 the message carries an all-zero ID and the badge is not converted.
    if (mode != 0 && !TextToID(badge, id)) return false;
    const TRsiDisplayMessage message = BuildDisplayMessage(mode, value, text, id);
    return WithRetries([&] { return fn_->rsiHereIsDisplayMessage(channel_, message.data()); });
}

bool TRsiDll32::AddUserMessage(const std::string& badge, const std::string& text) {
    if (text.empty()) return false;
    TRsiID id{};
    if (!TextToID(badge, id)) return false;
    const TRsiUserMessage message = BuildUserMessage(id, text);
    // A 100-byte scratch area for the library, zeroed and shared by all the attempts.
    uint8_t workArea[100] = {};
    return WithRetries([&] { return fn_->rsiAddUserMessage(channel_, message.data(), workArea); });
}

bool TRsiDll32::RemoveUserMessage(const std::string& badge) {
    TRsiID id{};
    if (!TextToID(badge, id)) return false;
    return WithRetries([&] { return fn_->rsiRemoveUserMessage(channel_, id.data()); });
}

bool TRsiDll32::GetUserRecord(const TRsiID& id, TRsiUserRecord& record) {
    record.fill(0);
    const bool ok = WithRetries([&] { return fn_->rsiGetUserRecord(channel_, id.data(), record.data()); });
    // The call's success is not enough: the ID field at kRsiUserId in the returned record must
    // also be set.
    return ok && IsRsiIDSet(&record[kRsiUserId]);
}

bool TRsiDll32::SendStatusCRC(TRsiStatusBlock& status) {
    return WithRetries([&] { return fn_->rsiSendStatusCRC(channel_, status.data()); });
}

bool TRsiDll32::SetHandReader(uint8_t address, TRsiStatusBlock& status) {
    status.fill(0);
    return WithRetries([&] { return fn_->rsiSetHandReader(channel_, address, status.data()); });
}

bool TRsiDll32::SetBellSchedule(const TRsiBellSchedule& schedule) {
    return WithRetries([&] { return fn_->rsiSetBellSchedule(channel_, schedule.data()); });
}

bool TRsiDll32::SetTimeZoneTable(const TRsiTimeZoneTable& table) {
    return WithRetries([&] { return fn_->rsiSetTimeZoneTable(channel_, table.data()); });
}

bool TRsiDll32::HereIsUserRecord(const TRsiUserRecord& record) {
    return WithRetries([&] { return fn_->rsiHereIsUserRecord(channel_, record.data()); });
}

bool TRsiDll32::HereIsExtUserRecord(const TRsiExtUserRecord& record) {
    return WithRetries([&] { return fn_->rsiHereIsExtUserRecord(channel_, record.data()); });
}

bool TRsiDll32::HereIsFkeyData(const TRsiFkeyData& data) {
    // The library gets a copy of its own, never the caller's buffer.
    const TRsiFkeyData copy = data;
    return WithRetries([&] { return fn_->rsiHereIsFkeyData(channel_, copy.data()); });
}

bool TRsiDll32::ClearUserDataBase() {
    return WithRetries([&] { return fn_->rsiClearUserDataBase(channel_); });
}

bool TRsiDll32::ClearUserMessages() {
    return WithRetries([&] { return fn_->rsiClearUserMessages(channel_); });
}

bool TRsiDll32::InstallChannel(int32_t portIndex) {
    // Only installs when no channel is held, so a second call on the same line keeps the first
    // channel.
    if (channel_ == 0) channel_ = fn_->rsiInstallChannel(portIndex);
    return channel_ != 0;
}

bool TRsiDll32::OpenDirectChannel(int32_t baud) { return fn_->rsiOpenDirectChannel(channel_, baud) == 0; }

bool TRsiDll32::OpenModemChannel(int32_t baud, const std::string& phone, bool speaker) {
    // The number travels in a 100-byte area: at most 99 characters and a zero byte.
    char area[kModemBufferSize] = {};
    // A 120-character number sends its first 99 characters; the zeroed area supplies the ending
    // zero.
    std::memcpy(area, phone.data(), std::min(phone.size(), kModemBufferSize - 1));
    return fn_->rsiOpenModemChannel(channel_, baud, area, speaker ? 1 : 0) == 0;
}

std::string TRsiDll32::ReadModem(int32_t timeoutMs) {
    char buffer[kModemBufferSize] = {};
    fn_->rsiCOMGetString(channel_, buffer, 80, 13, timeoutMs);  // the result is not used
    // The buffer is zeroed beforehand and its last byte forced to zero, so the returned text
    // always ends inside it.
    buffer[kModemBufferSize - 1] = '\0';
    return buffer;
}

void TRsiDll32::Send(const std::string& text) {
    fn_->rsiCOMPutBuffer(channel_, text.c_str(), static_cast<int32_t>(text.size()));
}

void TRsiDll32::Pause(int32_t milliseconds) { fn_->rsiSleep(channel_, milliseconds); }

// DTR is raised, dropped and raised again, with a 500 ms pause after each of the first two
// changes.
void TRsiDll32::ToggleDtr() {
    fn_->rsiCOMDtr(channel_, 1);
    Pause(500);
    fn_->rsiCOMDtr(channel_, 0);
    Pause(500);
    fn_->rsiCOMDtr(channel_, 1);
}

bool TRsiDll32::DialNonHayes(int32_t baud, const std::string& phone) {
    fn_->rsiCOMBaudRate(channel_, baud);
    ToggleDtr();
    ReadModem(kReadTimeoutMs);
    Pause(1200);
    // 300 baud selects ATS37=3, 1200 selects ATS37=5, and any other rate ATS37=6.
    const char* speed = baud == 300 ? "ATS37=3\r" : baud == 1200 ? "ATS37=5\r" : "ATS37=6\r";
    // Each command is followed by a read of the modem's reply and a 1.2 s pause before the next
    // one is sent.
    for (const char* command : {"~~~+++", "ATH0\r", "AT&D2\r", speed}) {
        Send(command);
        ReadModem(kReadTimeoutMs);
        Pause(1200);
    }
    Send("ATDT");
    Send(phone);
    Send("\r");

    bool connected = false;
    const uint32_t start = rtl::GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across a wrap of the tick counter; a
    // single read may wait up to 50 s itself, so the whole wait can run past 50 s.
    while (rtl::GetTickCount() - start < static_cast<uint32_t>(kDialTimeoutMs)) {
        if (ReadModem(kDialTimeoutMs).find("CONNECT") != std::string::npos) {
            connected = true;
            break;
        }
        ui::Application().ProcessMessages();
    }
    if (!connected) return false;
    // Leftover modem output is read off before the library takes over the line as a custom
    // channel.
    ReadModem(kReadTimeoutMs);
    return fn_->rsiOpenCustomChannel(channel_) == 0;
}

bool TRsiDll32::HangUp() {
    ToggleDtr();
    ReadModem(kReadTimeoutMs);
    return CloseChannel();
}

bool TRsiDll32::CloseChannel() {
    // On failure channel_ is kept, so InstallChannel will not install a new one.
    if (fn_->rsiCloseChannel(channel_) != 0) return false;
    channel_ = 0;
    return true;
}

bool TRsiDll32::StartupWsock() { return fn_->rsiStartupWsock() == 0; }

bool TRsiDll32::InitWsock(const std::string& address, const std::string& port) {
    // A port text that is not a number passes port 0; channel_ is overwritten either way, and 0
    // means failure.
    channel_ = fn_->rsiInitWsock(address.c_str(), rtl::StrToIntDef(port, 0));
    return channel_ != 0;
}

bool TRsiDll32::CloseWsock() { return fn_->rsiCloseWsock(channel_) == 0; }

bool TRsiDll32::CleanupWsock() { return fn_->rsiCleanupWsock() == 0; }

}  // namespace poller
