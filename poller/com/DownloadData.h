// The data a download (operation 5) builds before it talks to any terminal: the employee list with hours and
// benefit balances, the benefit codes and the lock-in schedule list, each only when a location's terminal type
// and the download boxes ask for it. Owned by the dialog; its end closes the schedule and message tables the
// dialog opened on the data module.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "poller/com/ComHost.h"

class QLabel;

namespace poller {

class TEmployeeList;
class TLocationList;
class TLockInScheduleList;

class TDownloadData {
public:
    TDownloadData();
    ~TDownloadData();
    TDownloadData(const TDownloadData&) = delete;
    TDownloadData& operator=(const TDownloadData&) = delete;

    // Builds the lists the locations and boxes ask for; the counter label shows the employees still to do
    // while hours load.
    void Prepare(const TLocationList* locations, const TDownloadBoxes& boxes, QLabel* counterLabel);
    // Opens the data module's BIO_EMP_MESSAGE when closed (a poll over a location of type 7).
    static void OpenEmployeeMessages();
    // Closes the data module's SCH_INDIVIDUAL, SCH_AUTO and BIO_EMP_MESSAGE.
    static void CloseTables();

    TEmployeeList* EmployeeList() const { return employees_.get(); }
    const std::vector<std::string>* BenefitList() const { return benefits_.get(); }
    TLockInScheduleList* LockInList() const { return lockIns_.get(); }

private:
    std::unique_ptr<TEmployeeList> employees_;
    std::unique_ptr<std::vector<std::string>> benefits_;
    std::unique_ptr<TLockInScheduleList> lockIns_;
};

}  // namespace poller
