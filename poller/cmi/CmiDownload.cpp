// The CMI download (operation 5) of one terminal that answered its select: lock, display, bells, lock-in
// schedules, employees, the validation tables of cost centers, departments, jobs, pay codes and supervisors as
// the download boxes ask, time, unlock. A download that ends with the terminal still locked leaves
// "DOWNLOAD ERROR" on its display.
#include <QLabel>
#include <functional>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatDateTime.h"
#include "poller/cmi/TCmi.h"
#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/records/TCostCenterList.h"
#include "poller/records/TDepartmentList.h"
#include "poller/records/TEmployeeList.h"
#include "poller/records/TJobClassList.h"
#include "poller/records/TLockInScheduleList.h"
#include "poller/records/TPayCodeList.h"
#include "poller/records/TScheduleAuto.h"
#include "poller/records/TScheduleIndividual.h"
#include "poller/records/TTerminal.h"
#include "shared/TermUtils.h"

namespace poller {

using namespace cmi;

namespace {

// Pads on the left with '0' up to the width; for example "12" at width 4 gives "0012".
std::string ZeroPadded(const std::string& text, int width) {
    return shared::PadString(text, width, '0', shared::kPadLeft);
}

// Pads a number's decimal text; for example 7 at width 3 gives "007", as used for schedule numbers
// and data-block lengths.
std::string ZeroPadded(int value, int width) { return ZeroPadded(rtl::IntToStr(value), width); }

}  // namespace

// Describes one validation code table. number follows "9D" for the table's opening command and
// "9C" for each entry. width indexes widths_, where -1 makes DownloadCodes refuse the table. load
// produces the entries when the download runs.
struct TCmi::TCodeTable {
    const char* number;       // "03"
    TValidationTable width;   // whose width pads the entries
    bool padded;              // entries padded on the left with "0" to the width
    const char* heading;      // "DOWNLOADING COSTCENTERS"
    const char* unsupported;  // "COSTCENTER"
    const char* plural;       // " COST CENTERS"
    std::function<std::vector<std::string>()> load;
};

namespace {

// The texts of a freshly loaded list's items.
template <class TList, class TextOf>
std::function<std::vector<std::string>()> ListTexts(TextOf textOf) {
    // The list is loaded each time the function is called, not when the table constant is built,
    // so every download sends the list as it stands then.
    return [textOf] {
        TList list;
        list.Load();
        std::vector<std::string> texts;
        for (const auto& item : list) texts.push_back(textOf(*item));
        return texts;
    };
}

// Each constant holds only the loader, so building these tables at start-up reads no data.
const TCmi::TCodeTable kCostCenters{
    "03",
    vtCostCenters,
    true,
    "DOWNLOADING COSTCENTERS",
    "COSTCENTER",
    " COST CENTERS",
    ListTexts<TCostCenterList>([](const TCostCenter& item) { return item.CostCenter; })};
const TCmi::TCodeTable kDepartments{"02",
                                    vtDepartments,
                                    true,
                                    "DOWNLOADING DEPARTMENTS",
                                    "DEPARTMENT",
                                    " DEPARTMENTS",
                                    ListTexts<TDepartmentList>([](const TDepartment& item) { return item.DeptNo; })};
const TCmi::TCodeTable kJobs{
    "01", vtJobs, true, "DOWNLOADING JOBS", "JOBS", " JOBS", ListTexts<TJobClassList>([](const TJobClass& item) {
        return item.JobClass;
    })};
// Pay codes are sent as KeyPayCodeText() rather than as a stored field.
const TCmi::TCodeTable kPayCodes{"04",
                                 vtPayCodes,
                                 true,
                                 "DOWNLOADING PAYCODES",
                                 "PAYCODE",
                                 " PAYCODES",
                                 ListTexts<TPayCodeList>([](const TPayCode& item) { return item.KeyPayCodeText(); })};
// Supervisors' badges go as held, not padded.
const TCmi::TCodeTable kSupervisors{"31",
                                    vtSupervisors,
                                    false,
                                    "DOWNLOADING SUPERVISORS",
                                    "SUPERVISOR",
                                    " SUPERVISORS",
                                    ListTexts<TSupervisorList>([](const TEmployee& item) { return item.Badge(); })};

}  // namespace

// The validation widths are read first, so DownloadEmployees and DownloadCodes test widths the
// terminal reported for this download. When the lock fails, nothing else is sent, not even the
// error message.
void TCmi::Download() {
    ReadValidationWidths();
    if (!CmiCommand("L")) {
        Log("FAILED TO LOCK TERMINAL");
        return;
    }
    // This becomes true only when DownloadSteps got through the final "O050" command.
    bool unlocked = false;
    try {
        // The result of the display command is not checked, so a failure here does not stop the
        // download.
        CmiCommand("D00Downloading Data");
        unlocked = DownloadSteps();
    } catch (...) {
        CmiCommand("D00DOWNLOAD ERROR");
        throw;
    }
    // The terminal stays locked; the message also clears a Cancel, so the next terminal is served.
    if (!unlocked) CmiCommand("D00DOWNLOAD ERROR");
}

bool TCmi::DownloadSteps() {
    // The boxes are read once. The steps always run in this order: bells, lock-ins, employees,
    // code tables, time, unlock.
    const TDownloadBoxes boxes = dialog_.Host().DownloadBoxes();
    if (boxes.RelaySchedule && (!DownloadBells() || dialog_.Cancelled())) return false;
    // No cancel check follows the lock-ins; the next cancel check comes after bells or employees.
    if (boxes.LockinSchedule && !DownloadLockIns()) return false;
    // The lock-in box is passed on, so the employee step skips a second "0E" and sends each
    // employee's lock-in number.
    if (boxes.Employees && (!DownloadEmployees(boxes.LockinSchedule) || dialog_.Cancelled())) return false;

    // The code tables in their order; each but the supervisors' ends the download when cancelled.
    const std::pair<bool, const TCodeTable&> tables[] = {
        {boxes.CostCenters, kCostCenters}, {boxes.Departments, kDepartments}, {boxes.JobClass, kJobs},
        {boxes.PayCodes, kPayCodes},       {boxes.Supervisors, kSupervisors},
    };
    // A table is identified by its address, which works because each pair refers to one of the
    // namespace constants.
    for (const auto& [checked, table] : tables) {
        if (!checked) continue;
        if (!DownloadCodes(table)) return false;
        if (&table != &kSupervisors && dialog_.Cancelled()) return false;
    }

    // A failed time or unlock step returns false, so Download writes "DOWNLOAD ERROR" while the
    // terminal is still locked.
    if (!CmiCommand("T")) {
        Log("FAILED TO SYNC TIME");
        return false;
    }
    if (!CmiCommand("O050")) {
        Log("FAILED TO UNLOCK TERMINAL");
        return false;
    }
    return true;
}

// CollectStatus runs only when the "S05" command succeeded.
bool TCmi::SendStatusRequest() { return CmiCommand("S05") && CollectStatus(); }

// "6D11" is sent before the bell text is built, so it goes to the terminal even when there are no
// bells. An empty text then counts as success without a status check.
bool TCmi::DownloadBells() {
    Log("DOWNLOADING BELL SCHEDULE");
    if (!CmiCommand("6D11")) return false;
    std::string bells;
    terminal_->RelaySchedule().TodayBellText(bells);
    if (bells.empty()) {
        Log("NO BELLS DEFINED");
        return true;
    }
    if (!CmiCommand("6C110" + bells) || !SendStatusRequest() || !CheckStatus()) return false;
    Log("SUCCESSFULLY DOWNLOADED TODAY'S BELL SCHEDULE");
    return true;
}

// Clears the old block with "0E", sizes a new one, loads one "0C" entry per listed schedule plus a
// final whole-day entry, then checks the status once.
bool TCmi::DownloadLockIns() {
    Log("DOWNLOADING LOCKIN SCHEDULES");
    if (!CmiCommand("0E")) {
        Log("FAILED TO DELETE OLD SCHEDULE DATA BLOCK");
        return false;
    }
    // Without a list, the count is 0 and one window is assumed, so only the whole-day entry is
    // loaded.
    const TLockInScheduleList* list = dialog_.Download().LockInList();
    const int count = list ? list->Count() : 0;
    // The window count includes the whole day, which every list has.
    const int windows = list ? list->WindowCount() : 1;
    const std::string yesterday = rtl::FormatDateTime("yymmdd", rtl::Date() - 1);
    // The size field is count + 4 × windows + 9, padded to five digits. For example, 3 schedules
    // with 5 windows give 3 + 20 + 9 = 32, sent as "00032", followed by yesterday's date as
    // yymmdd.
    if (!CmiCommand("0B" + ZeroPadded(count + 4 * windows + 9, 5) + yesterday + "02   ")) {
        Log("FAILED TO INITIALIZE SCHEDULE DATA BLOCK");
        return false;
    }
    // Schedule entries are numbered from 001 in list order, and these numbers are the ones
    // LockInNumber returns.
    for (int i = 0; i < count; ++i)
        if (!CmiCommand("0C" + ZeroPadded(i + 1, 3) + list->Items(i)->WindowText())) {
            Log("FAILED TO LOAD SCHEDULE");
            return false;
        }
    // This entry is numbered count + 1, the number LockInNumber gives for an unlisted name or a
    // default template.
    if (!CmiCommand("0C" + ZeroPadded(count + 1, 3) + "000144002879")) {
        Log("FAILED TO LOAD SCHEDULE");
        return false;
    }
    if (!SendStatusRequest()) return false;
    if (!CheckStatus()) {
        Log("SCHEDULE FILE MAY BE FULL");
        return false;
    }
    Log("SUCCESSFULLY DOWNLOADED LOCKIN SCHEDULES");
    return true;
}

// Looks for today's individual schedule first and then the automatic one, and returns the 1-based
// position of its lock-in name. For example, with 3 listed schedules a name found at index 1 gives
// 2 and an unknown name gives 4. Without either schedule, or without a data module, the result is
// 4 when the employee has a default template above 0, else 0.
int TCmi::LockInNumber(const TEmployee& employee) const {
    const TLockInScheduleList* list = dialog_.Download().LockInList();
    const int count = list ? list->Count() : 0;
    std::string name;
    bool scheduled = false;
    if (Tdm* dm = Tdm::Instance()) {
        const rtl::TDateTime today = rtl::Date();
        if (std::unique_ptr<TScheduleIndividual> day = dm->FindIndividualSchedule(employee, today)) {
            name = day->LockInScheduleName();
            scheduled = true;
        } else if (std::unique_ptr<TScheduleAuto> automatic = dm->FindAutoSchedule(employee, today)) {
            name = automatic->LockInScheduleName();
            scheduled = true;
        }
    }
    if (scheduled) {
        // A name the list does not hold gets the whole-day schedule after the listed ones.
        const int index = list ? list->IndexOfName(name) : -1;
        return index >= 0 ? index + 1 : count + 1;
    }
    return employee.DefaultTemplate() > 0 ? count + 1 : 0;
}

bool TCmi::DownloadEmployees(bool lockIns) {
    Log("DOWNLOADING EMPLOYEES");
    // When lock-ins were not downloaded in this run, the old block is cleared here instead.
    if (!lockIns && !CmiCommand("0E")) return false;
    if (!CmiCommand("9D32")) return false;
    // The width test comes after "9D32" has already been sent.
    if (widths_[vtEmployees] == -1) {
        Log("EMPLOYEE VALIDATION NOT SUPPORTED BY " + terminal_->AppName());
        return false;
    }
    const int count = terminal_->EmployeeCount();
    for (int i = 0; i < count; ++i) {
        const TEmployee& employee = terminal_->Employees(i);
        // For example, lock-in number 4 is sent as "004"; without lock-ins every employee gets
        // "000".
        const std::string schedule = lockIns ? ZeroPadded(LockInNumber(employee), 3) : std::string("000");
        // The badge is sent as held, with no padding to the table width.
        if (!CmiCommand("9C32" + employee.Badge() + schedule + "1000")) return false;
        // The counter runs down, so 3 employees show 3, 2, 1.
        ShowCounter(count - i);
    }
    // The status is checked once after all employees, while code tables check it after every
    // entry.
    if (!SendStatusRequest()) return false;
    if (!CheckStatus()) {
        Log("VALIDATION TABLE MAY BE FULL");
        return false;
    }
    Log("SUCCESSFULLY DOWNLOADED " + rtl::IntToStr(count) + " EMPLOYEES");
    return true;
}

// An unsupported table (width -1) returns false, which ends the whole download. The entries are
// loaded before "9D" is sent.
bool TCmi::DownloadCodes(const TCodeTable& table) {
    Log(table.heading);
    const int width = widths_[table.width];
    if (width == -1) {
        Log(std::string(table.unsupported) + " VALIDATION NOT SUPPORTED BY " + terminal_->AppName());
        return false;
    }
    const std::vector<std::string> entries = table.load();
    if (!CmiCommand(std::string("9D") + table.number)) return false;
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < count; ++i) {
        const std::string& entry = entries[static_cast<size_t>(i)];
        // With width 4, "12" goes as "0012"; unpadded tables send the text as it is.
        if (!CmiCommand(std::string("9C") + table.number + (table.padded ? ZeroPadded(entry, width) : entry)))
            return false;
        if (!SendStatusRequest()) return false;
        if (!CheckStatus()) {
            Log("VALIDATION TABLE MAY BE FULL");
            return false;
        }
        ShowCounter(count - i);
    }
    Log("SUCCESSFULLY DOWNLOADED " + rtl::IntToStr(count) + table.plural);
    return true;
}

}  // namespace poller
