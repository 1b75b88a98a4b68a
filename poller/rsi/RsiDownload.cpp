// The HandPunch download: the bell table, the employees' messages (the 4000 only), the lock-out time zones
// and the user records with their computed zones.
#include <QLabel>
#include <algorithm>
#include <memory>

#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/records/TEmployeeList.h"
#include "poller/records/TEmployeeMessageList.h"
#include "poller/records/TLocation.h"
#include "poller/records/TLockInScheduleList.h"
#include "poller/records/TPayClassList.h"
#include "poller/records/TScheduleAuto.h"
#include "poller/records/TScheduleIndividual.h"
#include "poller/records/TTerminal.h"
#include "poller/records/TerminalRoutines.h"
#include "poller/rsi/TRsi.h"

namespace poller {

namespace {

// Zone 61 locks the user out; the reader's table holds zones 1 to 60.
constexpr uint8_t kLockedOut = 61;
// Bounds the zone a schedule name can get: list index 0 to 59 becomes zone 1 to 60, and index 60
// or more becomes 0.
constexpr int kZoneCount = 60;

// Only the low seven bits are compared, so a stored type of 0x85 counts as type 5 in every check
// of this file.
int TermType(const TLocation& location) { return location.TermType() & 0x7F; }

}  // namespace

// The steps run in a fixed order: relay schedule, messages, lock-out zones, users, menu. The relay
// schedule always runs, and each later step is skipped once the owner reports a cancel.
void TRsi::Download(TLocation& location, TTerminal& terminal) {
    const TDownloadBoxes boxes = owner_.Host().DownloadBoxes();
    if (boxes.RelaySchedule) DownloadRelaySchedule(location, terminal);
    if (boxes.Messages && !owner_.Cancelled()) DownloadMessages(location, terminal);
    if (boxes.LockinSchedule && !owner_.Cancelled()) DownloadLockOutZones(location, terminal);
    // The user records carry the name, hours, balances and time zone, so any of these four boxes
    // sends them again.
    if ((boxes.Employees || boxes.HoursWorked || boxes.BenefitTime || boxes.LockinSchedule) && !owner_.Cancelled())
        DownloadUsers(location, terminal);
    const int type = TermType(location);
    // The menu goes last because DownloadMenu raises the file error when an application file is
    // missing, and by then the earlier steps are done.
    if (type >= ttRsiHandPunch2000 && type <= 8 && !owner_.Cancelled()) DownloadMenu(location, terminal);
}

void TRsi::DownloadRelaySchedule(TLocation& location, TTerminal& terminal) {
    // The 2000 type gets no relay schedule and no log line.
    if (TermType(location) == ttRsiHandPunch2000) return;
    TRsiBellSchedule table{};
    // The terminal's schedule is encoded into the zero-filled table, and the whole table is sent
    // in one call.
    terminal.RelaySchedule().Encode(table);
    TermLog(terminal, dll_->SetBellSchedule(table) ? "SUCCESSFULLY DOWNLOADED RELAY SCHEDULE"
                                                   : "FAILED TO DOWNLOAD RELAY SCHEDULE");
}

void TRsi::DownloadMessages(TLocation& location, TTerminal& terminal) {
    if (TermType(location) != ttRsiHandPunch4000) return;
    // If clearing fails, no message is sent and no send-once message is emptied.
    if (!dll_->ClearUserMessages()) {
        TermLog(terminal, "FAILED TO CLEARED ALL USER MESSAGES");
        return;
    }
    TermLog(terminal, "SUCCESSFULLY CLEARED ALL USER MESSAGES");
    TEmployeeMessageList messages;
    messages.Load();
    bool allSent = true;
    TermLog(terminal, "DOWNLOADING MESSAGES");
    Tdm* dm = Tdm::Instance();
    for (int i = 0; i < terminal.EmployeeCount(); ++i) {
        TEmployee& employee = terminal.Employees(i);
        // The counter counts down, from EmployeeCount to 1.
        owner_.lblCounter->setText(QString::number(terminal.EmployeeCount() - i));
        TEmployeeMessage* message = messages.FindByEmpNo(employee.EmpNo());
        // An employee with no message row, or with an empty message, is passed over.
        if (message && message->HasText()) {
            if (!dll_->AddUserMessage(employee.BadgeWithoutZeros(), message->MessageText())) {
                TermLog(terminal, "FAILED TO DOWNLAOD MESSAGE FOR (EID:" + EmployeeRef(employee) + ")");
                allSent = false;
            }
            // A send-once message is emptied only while every send of this download went through.
            if (message->ClearLines && allSent && dm) {
                if (!dm->tblBIO_EMP_MESSAGE.Active()) dm->tblBIO_EMP_MESSAGE.Open();
                // Emptying follows each send, so messages emptied before a later failure stay
                // emptied, and every one after that failure is kept.
                message->Line1.clear();
                message->Line2.clear();
                message->Update(&dm->tblBIO_EMP_MESSAGE);
            }
        }
        ProcessMessages();
        // A cancel returns at once, so the summary line is not written.
        if (owner_.Cancelled()) return;
    }
    TermLog(terminal,
            allSent ? "SUCCESSFULLY DOWNLOADED ALL EMPLOYEE MESSAGES" : "FAILED TO DOWNLOAD ALL EMPLOYEE MESSAGES");
}

void TRsi::DownloadLockOutZones(TLocation& location, TTerminal& terminal) {
    if (TermType(location) == ttRsiHandPunch2000) return;
    TRsiTimeZoneTable table{};
    // With no lock-in list, the zero-filled table is sent unchanged.
    if (const TLockInScheduleList* list = owner_.Download().LockInList()) list->FillTimeZoneTable(table);
    TermLog(terminal, dll_->SetTimeZoneTable(table) ? ": SUCCESSFULLY DOWNLOADED LOCKOUT TIMEZONES"
                                                    : ": FAILED TO DOWNLOAD LOCKOUT TIMEZONES");
}

// The order of checks is: individual schedule, then automatic schedule. The first one found
// decides, even when its name maps to 0. With no schedule, a default template on the employee or
// the pay class gives 0, and otherwise 61.
uint8_t TRsi::LockOutZoneFor(TLocation& location, const TEmployee& employee) {
    // Schedules are matched at the location's time: rtl::Now() moved by the location's offset,
    // backwards when it is negative.
    const rtl::TDateTime now = LocationNow(location);
    const TLockInScheduleList* list = owner_.Download().LockInList();
    // The position of a lock-in schedule in the list, from 1; 0 for a name the reader's table does not hold.
    auto zoneOf = [&](const std::string& name) -> uint8_t {
        const int index = list ? list->IndexOfName(name) : -1;
        // A name at list index 2 gives zone 3. A name not found, or no list at all, gives -1 and
        // so 0.
        return index >= 0 && index < kZoneCount ? static_cast<uint8_t>(index + 1) : 0;
    };
    if (Tdm* dm = Tdm::Instance()) {
        if (auto individual = dm->FindIndividualSchedule(employee, now))
            return zoneOf(individual->LockInScheduleName());
        if (auto automatic = dm->FindAutoSchedule(employee, now)) return zoneOf(automatic->LockInScheduleName());
    }
    if (employee.DefaultTemplate() > 0) return 0;
    // The pay classes are loaded again on each call that gets this far, which means once per
    // employee without a schedule or a default template.
    TPayClassList payClasses;
    payClasses.Load();
    const TPayClass* payClass = payClasses.Find(employee.PayClass());
    if (payClass && payClass->DefaultTemplate > 0) return 0;
    return kLockedOut;
}

void TRsi::DownloadUsers(TLocation& location, TTerminal& terminal) {
    // The reader's users are cleared whether or not the clear succeeds. Afterwards the reader
    // holds only the records this loop sends.
    ClearUsers(location, terminal);
    const TDownloadBoxes boxes = owner_.Host().DownloadBoxes();
    const int type = TermType(location);
    Tdm* dm = Tdm::Instance();
    int downloaded = 0;
    for (int i = 0; i < terminal.EmployeeCount(); ++i) {
        TEmployee& employee = terminal.Employees(i);
        owner_.lblCounter->setText(QString::number(terminal.EmployeeCount() - i));
        TRsiExtUserRecord ext{};
        // This continue also skips ProcessMessages and the cancel check for that employee. An
        // inactive employee, or one with no template, still reaches both.
        if (!employee.IsFound()) {
            TermLog(terminal, "SKIPPING USER RECORD (EID:" + EmployeeRef(employee) + ") NOT FOUND IN EMPLOYEE MASTER");
            continue;
        }
        if (!employee.IsActive()) {
            TermLog(terminal, "SKIPPING USER RECORD (EID:" + EmployeeRef(employee) + ") INACTIVE EMPLOYEE");
        } else if (!dm || !dm->LoadHandTemplate(employee)) {
            TermLog(terminal, "SKIPPING USER RECORD (EID:" + EmployeeRef(employee) + ") TEMPLATE RECORD NOT FOUND");
        } else {
            TRsiID id{};
            dll_->TextToID(employee.BadgeWithoutZeros(), id);
            // The ID made from the current badge overwrites the one in the loaded template record,
            // so the reader files the template under that badge.
            std::copy(id.begin(), id.end(), employee.ReaderRecord.begin() + kRsiUserId);
            // The extended record is built after the ID is set, so it carries the ID too.
            ext = BuildExtUserRecord(employee.ReaderRecord);
            if (type == ttRsiHandPunch4000 && (boxes.HoursWorked || boxes.BenefitTime || boxes.Employees)) {
                const TEmployeeList* list = owner_.Download().EmployeeList();
                // Hours and balances come from the download's employee list, matched by employee
                // number. Without a match, only the name can be set.
                const TEmployee* listed = list ? list->FindByEmpNo(employee.EmpNo()) : nullptr;
                if (boxes.Employees) SetExtUserName(ext, employee.FullName());
                if (listed && boxes.HoursWorked) {
                    SetExtUserHours(ext, 0, listed->RegHours);
                    SetExtUserHours(ext, 1, listed->OTHours);
                    SetExtUserHours(ext, 2, listed->MscHours);
                }
                if (listed && boxes.BenefitTime)
                    for (int b = 0; b < 5; ++b)
                        SetExtUserBenefit(ext, b, static_cast<uint16_t>(listed->Balances[static_cast<size_t>(b)]));
            }
            if (boxes.LockinSchedule && type != ttRsiHandPunch2000 &&
                employee.ReaderRecord[kRsiUserTimeZone] != kLockedOut) {
                const uint8_t zone = LockOutZoneFor(location, employee);
                employee.ReaderRecord[kRsiUserTimeZone] = zone;
                ext[kRsiUserTimeZone] = zone;
            }
            // The 4000 type takes the extended record. Every other type takes the plain reader
            // record.
            const bool sent = type == ttRsiHandPunch4000 ? dll_->HereIsExtUserRecord(ext)
                                                         : dll_->HereIsUserRecord(employee.ReaderRecord);
            if (sent)
                ++downloaded;
            else
                TermLog(terminal, "FAILED TO DOWNLOAD USER RECORD (EID:" + EmployeeRef(employee) + ")");
        }
        ProcessMessages();
        if (owner_.Cancelled()) break;
    }
    // The requested count includes the skipped employees, so the two numbers differ whenever any
    // employee was skipped.
    TermLog(terminal, "USER RECORDS DOWNLOADED " + std::to_string(downloaded) + ", USER RECORDS REQUESTED " +
                          std::to_string(terminal.EmployeeCount()));
}

}  // namespace poller
