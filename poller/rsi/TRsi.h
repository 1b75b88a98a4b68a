// TRsi: the driver of the HandPunch hand readers (terminal types 0 and 5 to 8) for one location and the one
// operation the communications dialog runs. It connects through the location's line (direct, modem dialled
// by the library, non-Hayes modem, network), visits the selected terminals, runs the operation on each and
// disconnects in every case. It reports only through the dialog's log lines; it raises only for what must
// stop the whole run (an invalid connect type, the punch files, the library binding, the database).
//
// TRsi.cpp holds the connection and the terminal loop, RsiPoll.cpp the poll and the template upload,
// RsiDownload.cpp the download, RsiMenu.cpp the function-key menu, RsiCommands.cpp the template download, the clock,
// the clearing of the users and the setup download.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "poller/com/DriverFactory.h"
#include "poller/rsi/RsiRecordAssembly.h"
#include "poller/rsi/RsiRecords.h"
#include "poller/rsi/RsiRepeatReads.h"
#include "poller/rsi/TRsiDll32.h"

namespace poller {

class TAccessControl;
class TEmployee;
class TTerminal;
class TVmpoll;

class TRsi : public TComDriver {
public:
    // Binds the library (binding errors propagate) and opens the punch files (their errors propagate).
    TRsi(TfrmCom& owner, TLocation& location, std::string_view library = kRsiLibraryName);
    ~TRsi() override;
    TRsi(const TRsi&) = delete;
    TRsi& operator=(const TRsi&) = delete;

    void Execute() override { ProcessLocation(location_); }
    void ProcessLocation(TLocation& location);

    TRsiDll32& Dll() { return *dll_; }

private:
    // Connection and terminal loop.
    void OpenAccessLog(TLocation& location);
    bool Connect(TLocation& location);
    void Disconnect(TLocation& location);
    void ProcessTerminals(TLocation& location);
    void RunOperation(TLocation& location, TTerminal& terminal);

    // The poll. The data log is read element by element; an element that stands alone is stored at once, the
    // elements of a record of several (TRsiRecordAssembly) are held until the record is whole and checked.
    void PollTerminal(TLocation& location, TTerminal& terminal);
    void ReadDataLog(TLocation& location, TTerminal& terminal, int& recordCount);
    void SettleUnfinishedWrite();
    void HandleElement(TLocation& location, TTerminal& terminal, TRsiRecordAssembly& assembly);
    // A line naming the elements; a report of elements not stored (fails) fails the location.
    void ReportElements(const TTerminal& terminal, const std::string& what,
                        const std::vector<TRsiDataLogRecord>& elements, bool fails = true);
    void LogRawRecord();
    void QueueTemplateUpload(TTerminal& terminal);
    void HandleClockRecord(TLocation& location, TTerminal& terminal);
    void StorePunch(TLocation& location, TTerminal& terminal);
    void StoreAllTransfer(TLocation& location, TTerminal& terminal, const std::vector<TRsiDataLogRecord>& elements);
    void StoreDataRecord(TLocation& location, TTerminal& terminal, const std::vector<TRsiDataLogRecord>& elements);
    void HandleMessageShown();
    // Counts and writes the punch record built for the element at hand, noting the write in the reader's
    // memory first, with whether the record also makes an access row.
    void WritePunch(const TTerminal& terminal, bool accessRow = false);
    void SaveMemory();

    // Templates from the reader into BIO_EMP_HNDTMPL.
    void UploadTemplates(TLocation& location, TTerminal& terminal);

    // The download (relay schedule, messages, lock-out zones, users).
    void Download(TLocation& location, TTerminal& terminal);
    void DownloadRelaySchedule(TLocation& location, TTerminal& terminal);
    void DownloadMessages(TLocation& location, TTerminal& terminal);
    void DownloadLockOutZones(TLocation& location, TTerminal& terminal);
    void DownloadUsers(TLocation& location, TTerminal& terminal);
    uint8_t LockOutZoneFor(TLocation& location, const TEmployee& employee);
    void DownloadMenu(TLocation& location, TTerminal& terminal);

    // Terminal commands.
    void DownloadTemplates(TLocation& location, TTerminal& terminal);
    void SetTime(TLocation& location, TTerminal& terminal);
    bool SendDaylightSaving(TLocation& location);
    void ClearUsers(TLocation& location, TTerminal& terminal);
    void DownloadSetup(TLocation& location, TTerminal& terminal);

    // "TERMINAL nn" and the text (after ": " unless it begins with a colon).
    void TermLog(const TTerminal& terminal, const std::string& text);
    void Log(const std::string& text);
    void ProcessMessages();

    TfrmCom& owner_;
    TLocation& location_;
    std::unique_ptr<TRsiDll32> dll_;
    std::unique_ptr<TVmpoll> vmpoll_;
    std::unique_ptr<TAccessControl> accessLog_;
    TRsiRepeatReads repeats_;  // what each reader owes the poller
    TRsiStatusBlock status_{};
    bool newTemplates_ = false;
    bool wsockStarted_ = false;
    bool wsockOpen_ = false;
    TRsiDataLogRecord record_{};  // the element at hand
    // The memory of the reader being read, and where it is kept.
    TRsiReaderMemory memory_;
    TRsiReaderKey memoryKey_;
};

// The employee reference of the user lines: "<EmpNo>, BADGE:<BagId>".
std::string EmployeeRef(const TEmployee& employee);

// The current date and time shifted by the location's time-zone offset.
rtl::TDateTime LocationNow(const TLocation& location);

// The reader's setup record with the settings the poller owns copied from the terminal's record: the menu
// passwords, the AUX alarm flags, the timeouts, the punch mode and the display and keypad settings. The
// reader keeps its status flag, time zones, duress settings, baud codes, facility code, modes, byte 100 and
// daylight-saving dates.
TRsiSetupRecord MergeSetupRecord(const TRsiSetupRecord& reader, const TRsiSetupRecord& terminal);

// Installs TRsi as the HandPunch family's driver in the dialog's factory.
void RegisterHandPunchDriver();

}  // namespace poller
