/*
 * Decides from the locations' terminal types and the download boxes which lists a download needs,
 * then loads them through the employee and lock-in schedule lists. It also opens or closes the
 * data module's schedule and message tables. Prepare runs before any driver, the drivers read the
 * lists through the accessors, and CloseTables runs when the dialog is destroyed.
 */
#include "poller/com/DownloadData.h"

#include "poller/data/Tdm.h"
#include "poller/records/TEmployeeList.h"
#include "poller/records/TLocationList.h"
#include "poller/records/TLockInScheduleList.h"

namespace poller {

TDownloadData::TDownloadData() = default;
TDownloadData::~TDownloadData() = default;

void TDownloadData::Prepare(const TLocationList* locations, const TDownloadBoxes& boxes, QLabel* counterLabel) {
    bool hours = false, benefits = false, employees = false, lockIns = false;
    for (int i = 0; locations && i < locations->Count(); ++i) {
        // The type is masked to its low 7 bits, so a set high bit, as in 0x87, still counts as
        // type 7.
        const int type = locations->Items(i)->TermType() & 0x7F;
        if (type == 7) {
            hours = hours || boxes.HoursWorked;
            benefits = benefits || boxes.BenefitTime;
            employees = employees || boxes.Employees;
        }
        // Lock-in schedules go to types 0, 4, 6, 7 and 8 alike, while hours, benefits and
        // employees go only to type 7.
        if ((type == 0 || type == 4 || type == 6 || type == 7 || type == 8) && boxes.LockinSchedule) lockIns = true;
    }
    // The plain employee list loads when any of the three is wanted, so benefits alone still load
    // it before the balances are added; hours load only when asked for.
    if (hours || employees || benefits) {
        employees_ = std::make_unique<TEmployeeList>();
        employees_->Load();
        if (hours) employees_->LoadHours(counterLabel);
        if (benefits) {
            benefits_ = std::make_unique<std::vector<std::string>>();
            employees_->LoadBenefitBalances(*benefits_);
        }
    }
    if (lockIns) {
        lockIns_ = std::make_unique<TLockInScheduleList>();
        lockIns_->Load();
        if (Tdm* dm = Tdm::Instance()) {
            // A table that is already open is left as it is, so a second Prepare does not reopen
            // it.
            if (!dm->tblSchInd.Active()) dm->tblSchInd.Open();
            if (!dm->tblSchAuto.Active()) dm->tblSchAuto.Open();
        }
    }
}

void TDownloadData::OpenEmployeeMessages() {
    if (Tdm* dm = Tdm::Instance(); dm && !dm->tblBIO_EMP_MESSAGE.Active()) dm->tblBIO_EMP_MESSAGE.Open();
}

void TDownloadData::CloseTables() {
    if (Tdm* dm = Tdm::Instance()) {
        dm->tblSchInd.Close();
        dm->tblSchAuto.Close();
        dm->tblBIO_EMP_MESSAGE.Close();
    }
}

}  // namespace poller
