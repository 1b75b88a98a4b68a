// What the communications dialog and the drivers read of the poller's main window: its paths, its settings,
// the download boxes, the editable flag and the printer chosen in its print dialog. The main window
// implements it; tests fake it.
#pragma once

#include <string>

#include "platform/ui/Printer.h"

namespace poller {

// The eleven download boxes.
struct TDownloadBoxes {
    bool RelaySchedule = false;
    bool Employees = false;
    bool Departments = false;
    bool PayCodes = false;
    bool CostCenters = false;
    bool JobClass = false;
    bool Supervisors = false;
    bool LockinSchedule = false;
    bool Messages = false;
    bool HoursWorked = false;
    bool BenefitTime = false;
};

// A file name joined to a folder with the separator the folder ends with ("\" or "/"); a folder that ends
// with neither gets the separator its form uses ("/" for a Linux path, else "\").
std::string JoinProgramDirFile(const std::string& folder, const std::string& name);

class TComHost {
public:
    virtual ~TComHost() = default;

    virtual std::string GetProgramDir() const = 0;
    virtual std::string GetPunchStoragePath() const = 0;
    virtual std::string GetRawMessageFile() const = 0;
    virtual std::string GetDebugLogFile() const = 0;
    virtual std::string GetParserPath() const = 0;
    // A file of the program folder.
    std::string ProgramDirFile(const std::string& name) const { return JoinProgramDirFile(GetProgramDir(), name); }

    virtual bool LogRawMessages() const = 0;
    virtual bool DebugLogOn() const = 0;
    virtual bool RefreshBioTemplates() const = 0;
    virtual bool TracingOn() const = 0;
    virtual bool LoggingOn() const = 0;
    virtual int GetRsiTries() const = 0;
    virtual bool ClearKronosFifo() const = 0;
    virtual std::string GetCompanyName() const = 0;

    virtual TDownloadBoxes DownloadBoxes() const = 0;
    virtual bool Editable() const = 0;
    // The printer chosen in the print dialog ("" for the default printer or the file chosen there), with
    // the copies and pages asked for.
    virtual ui::TPrintJob PrintJob() const = 0;
};

}  // namespace poller
