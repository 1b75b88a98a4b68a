// The Kronos driver's downloads: bell schedule, employees and departments of one clock.
#include <algorithm>

#include "platform/rtl/Conversions.h"
#include "poller/com/fCom.h"
#include "poller/kronos/TKronos.h"
#include "poller/records/TDepartmentList.h"
#include "poller/records/TEmployee.h"
#include "poller/records/TRelaySchedule.h"
#include "poller/records/TTerminal.h"

namespace poller {

void TKronos::DownloadBells(TTerminal& terminal) {
    std::vector<std::string> lines;
    // "66#" clears the clock's bell schedule. Nothing is sent when the clear fails.
    if (!Transact(terminal, "66#", lines)) {
        Log(terminal, ": FAILED TO CLEAR BELL SCHEDULE");
        return;
    }
    Log(terminal, ": BELL SCHEDULE CLEARED");
    std::vector<TKronosTime> times;
    terminal.RelaySchedule().BuildKronosTimes(times);
    for (size_t i = 0; i < times.size(); ++i) {
        std::string time = times[i].Text;
        // Pads a four-character time to five with a leading zero, e.g. "8:00" becomes "08:00".
        if (time.size() < 5) time = "0" + time;
        // Bits 8 to 15 give the duration, clamped to 0 to 9, and the low byte gives the mask.
        // Example: 0x0C05 gives duration 12, sent as 9, and mask 5.
        const int duration = std::clamp((times[i].Value >> 8) & 0xFF, 0, 9);
        const int mask = times[i].Value & 0xFF;
        ShowNumber(static_cast<int>(i) + 1);
        if (!Transact(terminal, "65#" + time + "#" + rtl::IntToStr(duration) + "#" + rtl::IntToStr(mask) + "#", lines))
            Log(terminal, ": FAILED TO DOWNLOAD BELL SCHEDULE");
        if (dialog_.Cancelled()) break;
    }
    // After a cancel, the success line is not written.
    if (!dialog_.Cancelled()) Log(terminal, ": SUCCESSFULLY DOWNLOADED BELL SCHEDULE");
}

void TKronos::DownloadEmployees(TTerminal& terminal) {
    std::vector<std::string> lines;
    if (!Transact(terminal, "13#", lines)) {
        Log(terminal, dialog_.Cancelled() ? ": OPERATION CANCELED BY USER" : ": FAILED TO CLEAR USER DATABASE");
        return;
    }
    Log(terminal, ": SUCCESSFULLY CLEARED USER DATABASE");
    int sent = 0;
    for (int i = 0; i < terminal.EmployeeCount(); ++i) {
        const TEmployee& employee = terminal.Employees(i);
        ShowNumber(i + 1);
        // Inactive employees still advance the shown number and count among those requested, but
        // not among those sent.
        if (!employee.IsActive()) {
            Log(terminal, ": SKIPPING INACTIVE USER RECORD (" + employee.Badge() + ")");
            continue;
        }
        if (!Transact(terminal, "11#" + employee.KronosLine(), lines)) {
            Log(terminal, ": FAILED TO DOWNLOAD EMPLOYESS");
            // A failed send ends the download without the count line.
            return;
        }
        ++sent;
        if (dialog_.Cancelled()) break;
    }
    Log(terminal, ": USER RECORDS DOWNLOADED " + rtl::IntToStr(sent) + ", USER RECORDS REQUESTED " +
                      rtl::IntToStr(terminal.EmployeeCount()));
    if (dialog_.Cancelled()) Log(terminal, ": OPERATION CANCELED BY USER");
}

void TKronos::DownloadDepartments(TTerminal& terminal) {
    TDepartmentList departments;
    departments.Load();
    // Set only once the clear succeeds, and cleared again by any failed send or exception, so it
    // is true only when every department went out. With no departments it ends true and logs "0
    // DEPARTMENTS DOWNLOADED".
    bool allSent = false;
    try {
        std::vector<std::string> lines;
        if (Transact(terminal, "134#", lines)) {
            Log(terminal, ": DEPARTMENT LIST CLEARED");
            allSent = true;
            for (int i = 0; i < departments.Count(); ++i) {
                ShowNumber(i + 1);
                if (!Transact(terminal, "130#" + departments.Items(i)->DeptNo + "#", lines)) {
                    allSent = false;
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        allSent = false;  // counted as a failed download, said below
    }
    // The cancel message is chosen only when the download did not complete.
    if (allSent)
        Log(terminal, ": " + rtl::IntToStr(departments.Count()) + " DEPARTMENTS DOWNLOADED");
    else if (dialog_.Cancelled())
        Log(terminal, ": OPERATION CANCELD");
    else
        Log(terminal, ": FAILED TO DOWNLOAD DEPARTMENTS");
}

}  // namespace poller
