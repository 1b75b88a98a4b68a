// The HandPunch terminal commands: the template download, the clock with the daylight-saving dates, the
// clearing of the reader's users and the setup download.
#include <QLabel>
#include <algorithm>

#include "platform/rtl/Clock.h"
#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/rsi/TRsi.h"

namespace poller {

namespace {

constexpr size_t kSetupDstStart = 126;
constexpr size_t kSetupDstEnd = 132;

// Byte ranges of the setup record that the poller sets (program order).
constexpr std::pair<size_t, size_t> kPollerOwnedRanges[] = {
    {0, 50},     // the five menu passwords
    {50, 52},    // reject threshold
    {52, 56},    // valid access clears AUX
    {56, 58},    // AUX timeout
    {60, 64},    // print valid access attempts
    {68, 88},    // the five AUX alarm flags
    {88, 92},    // lock open time, door switch time
    {112, 116},  // keypad beeper
    {116, 118},  // ID length, punch mode
    {125, 126},  // access tries
    {140, 144},  // 12-hour display
};

}  // namespace

rtl::TDateTime LocationNow(const TLocation& location) {
    double offset = 0;
    bool negative = false;
    location.GetTimeZone(offset, negative);
    return negative ? rtl::Now() - offset : rtl::Now() + offset;
}

TRsiSetupRecord MergeSetupRecord(const TRsiSetupRecord& reader, const TRsiSetupRecord& terminal) {
    TRsiSetupRecord merged = reader;
    for (const auto& [from, to] : kPollerOwnedRanges)
        std::copy(terminal.begin() + static_cast<long>(from), terminal.begin() + static_cast<long>(to),
                  merged.begin() + static_cast<long>(from));
    return merged;
}

void TRsi::ClearUsers(TLocation&, TTerminal& terminal) {
    TermLog(terminal,
            dll_->ClearUserDataBase() ? "SUCCESSFULLY CLEARED USER DATABASE" : "FAILED TO CLEAR USER DATABASE");
}

void TRsi::DownloadTemplates(TLocation& location, TTerminal& terminal) {
    ClearUsers(location, terminal);
    Tdm* dm = Tdm::Instance();
    int downloaded = 0;
    for (int i = 0; i < terminal.EmployeeCount(); ++i) {
        TEmployee& employee = terminal.Employees(i);
        owner_.lblCounter->setText(QString::number(i + 1));
        if (!employee.IsFound()) {
            TermLog(terminal, "SKIPPING USER RECORD (EID:" + EmployeeRef(employee) + ") NOT FOUND IN EMPLOYEE MASTER");
            continue;
        }
        if (!employee.IsActive()) {
            TermLog(terminal, "SKIPPING INACTIVE USER RECORD (EID:" + EmployeeRef(employee) + ")");
            continue;
        }
        if (dm && dm->LoadHandTemplate(employee)) {
            TRsiID id{};
            dll_->TextToID(employee.BadgeWithoutZeros(), id);
            std::copy(id.begin(), id.end(), employee.ReaderRecord.begin() + kRsiUserId);
            // The stored time zone goes to the reader as it is.
            if (dll_->HereIsUserRecord(employee.ReaderRecord))
                ++downloaded;
            else
                TermLog(terminal, "FAILED TO DOWNLOAD USER RECORD (EID:" + EmployeeRef(employee) + ")");
        } else {
            TermLog(terminal, "TEMPLATE NOT FOUND FOR USER RECORD (EID:" + EmployeeRef(employee) + ")");
        }
        ProcessMessages();
        if (owner_.Cancelled()) break;
    }
    TermLog(terminal, "USER RECORDS DOWNLOADED " + std::to_string(downloaded) + ", USER RECORDS REQUESTED " +
                          std::to_string(terminal.EmployeeCount()));
}

bool TRsi::SendDaylightSaving(TLocation& location) {
    TRsiSetupRecord record{};
    if (!dll_->GetSetupData(record)) return false;
    const TRsiTime start = EncodeRsiTime(location.DstStartDate() + location.DstStartTime());
    const TRsiTime end = EncodeRsiTime(location.DstEndDate() + location.DstEndTime());
    std::copy(start.begin(), start.end(), record.begin() + kSetupDstStart);
    std::copy(end.begin(), end.end(), record.begin() + kSetupDstEnd);
    return dll_->HereIsSetupData(record);
}

void TRsi::SetTime(TLocation& location, TTerminal& terminal) {
    if (location.DstEnabled()) {
        // Shown in the status lines only; the log does not get it.
        owner_.ShowStatus("TERMINAL " + terminal.TermNoText() + ": " +
                          (SendDaylightSaving(location) ? "SUCCESSFULLY DOWNLOADED DAYLIGHT SAVINGS DATA"
                                                        : "FAILED TO DOWNLOAD DAYLIGHT SAVINGS DATA"));
    }
    if (dll_->HereIsTime(LocationNow(location))) {
        TermLog(terminal, "TIME SYNC SUCCESSFUL");
        dll_->HereIsDisplayMessage(0, 4, "HORALIS TIME SYNC", "");
    } else {
        TermLog(terminal, "TIME SYNC FAILED");
    }
}

void TRsi::DownloadSetup(TLocation& location, TTerminal& terminal) {
    terminal.SetHasApp(false);
    TRsiSetupRecord reader{};
    if (dll_->GetSetupData(reader)) {
        TRsiSetupRecord own = reader;
        terminal.GetSetupData(own);
        const TRsiSetupRecord merged = MergeSetupRecord(reader, own);
        terminal.StoreSetupData(merged);
        TermLog(terminal,
                dll_->HereIsSetupData(merged) ? "SUCCESSULLY DOWNLOADED SETUP DATA" : "FAILED TO DOWNLOAD SETUP DATA");
    } else {
        TermLog(terminal, "FAILED TO RETRIVD SETUP DATA, ABORTING COMMAND");
    }
    // The menu of the menu-capable readers follows also a failed read.
    const int type = location.TermType() & 0x7F;
    if (type >= 5 && type <= 8) DownloadMenu(location, terminal);
}

}  // namespace poller
