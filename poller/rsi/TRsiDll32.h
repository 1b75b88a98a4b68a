// The poller's binding of the hand-reader library "RSIDLL32.DLL": loads it, binds its 35 entry points by
// name, holds the open channel and wraps each call with the retry rule. One object serves one location.
//
// Load and bind failures raise rtl::Exception ("RSIDLL32.DLL load failed with error #126", "... initialization
// failed with error #127"; the number is win::LibraryError's code, the loader's own text goes to standard
// error). Every other failure of the library is a false result: the operations neither raise nor log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"
#include "poller/rsi/RsiRecords.h"

namespace win {
struct Module;
}

namespace poller {

inline constexpr const char* kRsiLibraryName = "RSIDLL32.DLL";

class TRsiDll32 {
public:
    // Loads the library (a bare name is looked up only in the programs' folder; tests pass an absolute path).
    explicit TRsiDll32(std::string_view library = kRsiLibraryName);
    // Releases the library; a refusal is written to standard error (call Release to have it raised).
    ~TRsiDll32();
    TRsiDll32(const TRsiDll32&) = delete;
    TRsiDll32& operator=(const TRsiDll32&) = delete;

    // Frees the library now; raises "RSIDLL32.DLL free rsi32.dll failed with error #" and the code when the
    // loader refuses. The entry points are cleared either way.
    void Release();

    int32_t Retries() const { return retries_; }
    void SetRetries(int32_t count) { retries_ = count; }
    int32_t Channel() const { return channel_; }

    // Badge text to the reader's ID; on failure the ID is zeroed.
    bool TextToID(const std::string& text, TRsiID& id);
    // The reader's ID to badge text; on failure the text is empty.
    bool IDToText(const TRsiID& id, std::string& text);

    // Repeat flag 0 (1 when `repeat`: the reader's last answer again), then up to 10 calls with flag 1 while the
    // call fails (at most 11, whatever Retries is).
    bool GetDataLogElement(TRsiDataLogRecord& record, bool repeat = false);
    // Reads the setup record and hands it over in program order.
    bool GetSetupData(TRsiSetupRecord& record);
    // Sends the record in library order, then makes the reader keep it (rsiUpdateNVRam once); true only
    // when both succeed.
    bool HereIsSetupData(const TRsiSetupRecord& record);
    bool HereIsTime(rtl::TDateTime dateTime);
    // With a mode other than 0 the badge is converted first; a failed conversion fails without a call.
    bool HereIsDisplayMessage(int32_t mode, uint8_t value, const std::string& text, const std::string& badge);
    // False at once for an empty text; the text is cut to 32 characters.
    bool AddUserMessage(const std::string& badge, const std::string& text);
    bool RemoveUserMessage(const std::string& badge);
    // True when the library answered and the returned record names a user.
    bool GetUserRecord(const TRsiID& id, TRsiUserRecord& record);
    bool SendStatusCRC(TRsiStatusBlock& status);
    // The status block is zeroed before the first call.
    bool SetHandReader(uint8_t address, TRsiStatusBlock& status);
    bool SetBellSchedule(const TRsiBellSchedule& schedule);
    bool SetTimeZoneTable(const TRsiTimeZoneTable& table);
    bool HereIsUserRecord(const TRsiUserRecord& record);
    bool HereIsExtUserRecord(const TRsiExtUserRecord& record);
    bool HereIsFkeyData(const TRsiFkeyData& data);
    bool ClearUserDataBase();
    bool ClearUserMessages();

    // Channel operations: single calls, no retries.
    bool InstallChannel(int32_t portIndex);  // only when no channel is held
    bool OpenDirectChannel(int32_t baud);
    bool OpenModemChannel(int32_t baud, const std::string& phone, bool speaker);
    bool DialNonHayes(int32_t baud, const std::string& phone);
    bool HangUp();
    bool CloseChannel();
    bool StartupWsock();
    bool InitWsock(const std::string& address, const std::string& port);
    bool CloseWsock();
    bool CleanupWsock();

    struct EntryPoints;

private:
    template <typename Call>
    bool WithRetries(const Call& call);
    std::string ReadModem(int32_t timeoutMs);
    void Send(const std::string& text);
    void Pause(int32_t milliseconds);
    void ToggleDtr();

    win::Module* module_ = nullptr;
    int32_t retries_ = 2;
    int32_t channel_ = 0;
    std::unique_ptr<EntryPoints> fn_;
};

}  // namespace poller
