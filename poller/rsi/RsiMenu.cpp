// The function-key menu download of the HandPunch readers: the application file through the text
// transforms and the outside compiler into the reader, or "Empty.bin" to clear the menu.
#include "poller/rsi/RsiMenu.h"

#include <QLabel>

#include "platform/rtl/StringUtils.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"
#include "platform/win/Processes.h"
#include "poller/com/fCom.h"
#include "poller/records/TCostCenterList.h"
#include "poller/records/TDepartmentList.h"
#include "poller/records/TJobClassList.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/records/TerminalRoutines.h"
#include "poller/rsi/RsiOperations.h"
#include "poller/rsi/TRsi.h"

namespace poller {

namespace {

// The message is built from the path as given. A missing file and a rejected name produce the same
// line.
std::string OpenError(const std::string& path) {
    return "Cannot open file \"" + path + "\". The system cannot find the file specified.";
}

// One trailing CR is dropped from each line, and empty lines inside the text are kept. For
// example, "A\r\n\r\nB" gives "A", "", "B", while "A\n" gives only "A".
std::vector<std::string> SplitText(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The file's text; the file-open error when it is missing.
std::string ReadWhole(const std::string& path) {
    // The mapped path is read, but the error names the path as given.
    std::optional<std::string> contents = win::ReadFileContents(win::MapPath(path));
    if (!contents) throw win::EFileError(OpenError(path));
    return *contents;
}

// The first 4,096 bytes; a missing or shorter file raises the file error and nothing is sent.
TRsiFkeyData ReadFkeyData(const std::string& path) {
    const std::string contents = ReadWhole(path);
    TRsiFkeyData data{};
    if (contents.size() < data.size())
        throw win::EFileError("Cannot read file \"" + path + "\": shorter than 4096 bytes");
    // A longer file is cut to its first data.size() bytes.
    std::copy_n(contents.begin(), data.size(), data.begin());
    return data;
}

}  // namespace

bool IsBareFileName(const std::string& name) {
    // "menu.txt" passes. "a..b", "sub\x", "C:x" and the empty name all fail, because ".." is
    // refused anywhere in the name.
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

std::vector<std::string> AddBenefitPrompts(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& benefitNames) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back(line);
        for (size_t n = 1; n <= 5; ++n) {
            // A line must equal the whole text, so "INFO BENEFIT1 " with a trailing space gets no
            // prompt. With names {"VAC"}, BENEFIT1 gets ` PROMPT "VAC HOURS"` and BENEFIT2 gets `
            // PROMPT "NA"`.
            if (line != "INFO BENEFIT" + std::to_string(n)) continue;
            out.push_back(n <= benefitNames.size() ? " PROMPT \"" + benefitNames[n - 1] + " HOURS\""
                                                   : " PROMPT \"NA\"");
        }
    }
    return out;
}

std::vector<std::string> AddValidPrompts(const std::vector<std::string>& lines, const TDownloadBoxes& boxes) {
    // Unlike the benefit prompts, a code is matched anywhere in the line. A line holding two codes
    // gets both prompts, in the order cost center, department, job.
    auto has = [](const std::string& line, const char* a, const char* b) {
        return line.find(a) != std::string::npos || line.find(b) != std::string::npos;
    };
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back(line);
        if (boxes.CostCenters && has(line, "TACODE 20", "TACODE 23")) out.push_back(" VALID VALIDCC");
        if (boxes.Departments && has(line, "TACODE 21", "TACODE 24")) out.push_back(" VALID VALIDDEPT");
        if (boxes.JobClass && has(line, "TACODE 22", "TACODE 25")) out.push_back(" VALID VALIDJOB");
    }
    return out;
}

std::vector<std::string> AppendValidLists(const std::vector<std::string>& lines, const TDownloadBoxes& boxes,
                                          const std::vector<std::string>& costCenters,
                                          const std::vector<std::string>& departments,
                                          const std::vector<std::string>& jobClasses) {
    std::vector<std::string> out = lines;
    // A ticked box with an empty list still appends its head alone. Codes {" 10 ", "20"} give
    // "VALID VALIDCC 10 20".
    auto append = [&](bool ticked, const char* head, const std::vector<std::string>& codes) {
        if (!ticked) return;
        std::string line = head;
        for (const std::string& code : codes) line += " " + rtl::Trim(code);
        out.push_back(line);
    };
    append(boxes.CostCenters, "VALID VALIDCC", costCenters);
    append(boxes.Departments, "VALID VALIDDEPT", departments);
    append(boxes.JobClass, "VALID VALIDJOB", jobClasses);
    return out;
}

void TRsi::DownloadMenu(TLocation& location, TTerminal& terminal) {
    const TComHost& host = owner_.Host();
    const std::string appName = terminal.AppName();
    // Without an application name the menu is cleared with "Empty.bin", and HasApp is left as it
    // is.
    if (appName.empty()) {
        const TRsiFkeyData empty = ReadFkeyData(host.ProgramDirFile("Empty.bin"));
        TermLog(terminal, dll_->HereIsFkeyData(empty) ? "SUCCESSFULLY CLEARED MENU" : "FAILED TO CLEAR MENU");
        return;
    }
    // A stored name that reaches outside the programs' folder is a missing application file.
    const std::string appPath = host.ProgramDirFile(appName);
    // The name is checked after the path is built, so the error names the path that was refused.
    if (!IsBareFileName(appName)) throw win::EFileError(OpenError(appPath));
    std::vector<std::string> lines = SplitText(ReadWhole(appPath));

    // Only the 4000 type gets its source changed. Other types send the file's lines unchanged.
    if ((location.TermType() & 0x7F) == ttRsiHandPunch4000) {
        const std::vector<std::string>* benefits = owner_.Download().BenefitList();
        // The benefit prompts are added on every operation that reaches this point. The valid
        // lists are added only on the download operation.
        lines = AddBenefitPrompts(lines, benefits ? *benefits : std::vector<std::string>{});
        const TDownloadBoxes boxes = host.DownloadBoxes();
        if (owner_.Operation() == kOperationDownload && (boxes.CostCenters || boxes.Departments || boxes.JobClass)) {
            lines = AddValidPrompts(lines, boxes);
            std::vector<std::string> costCenters, departments, jobClasses;
            if (boxes.CostCenters) {
                TCostCenterList list;
                list.Load();
                for (int i = 0; i < list.Count(); ++i) costCenters.push_back(list.Items(i)->CostCenter);
            }
            if (boxes.Departments) {
                TDepartmentList list;
                list.Load();
                for (int i = 0; i < list.Count(); ++i) departments.push_back(list.Items(i)->DeptNo);
            }
            if (boxes.JobClass) {
                TJobClassList list;
                list.Load();
                for (int i = 0; i < list.Count(); ++i) jobClasses.push_back(list.Items(i)->JobClass);
            }
            // The prompts are placed inside the source first. The lists they name are then
            // appended at its end.
            lines = AppendValidLists(lines, boxes, costCenters, departments, jobClasses);
        }
    }
    const std::string sourcePath = host.ProgramDirFile("FKEY.TXT");
    std::string text;
    // Each line, the last one included, ends in CRLF.
    for (const std::string& line : lines) text += line + "\r\n";
    // The same FKEY.TXT in the programs' folder is replaced on every menu download.
    win::WriteFileAtomic(win::MapPath(sourcePath), text);

    // The compiler gets the source's path as its one argument: no command line is built or split.
    win::ProgramStart start;
    start.program = host.GetParserPath();
    start.arguments = {sourcePath};
    win::ProcessError error;
    // The compile is waited for. A result of -1 means the compiler could not start, and any other
    // nonzero result means the source has errors.
    const int result = win::CreateProcess(start, win::ProcessWait::Blocking, {}, &error);
    if (result == -1) {
        TermLog(terminal, "UNABLE TO LAUNCH " + host.GetParserPath() + ": ERROR=" + std::to_string(error.error) + ", " +
                              error.text);
        return;
    }
    if (result != 0) {
        TermLog(terminal, "APPLICATION " + appName + " CONTAINS THE FOLLOWING ERRORS:");
        // Only the lines of FKEY.ERR that contain "ERROR" are logged. A missing FKEY.ERR raises
        // the file error here.
        for (const std::string& line : SplitText(ReadWhole(host.ProgramDirFile("FKEY.ERR"))))
            if (line.find("ERROR") != std::string::npos) TermLog(terminal, line);
        return;
    }
    TermLog(terminal, "SUCCESSFULLY COMPILED " + appName);
    // A FKEY.BIN shorter than 4,096 bytes raises the file error before anything is sent.
    const TRsiFkeyData data = ReadFkeyData(host.ProgramDirFile("FKEY.BIN"));
    if (dll_->HereIsFkeyData(data)) {
        TermLog(terminal, "SUCCESSFULLY DOWNLOADED APPLICATION " + appName);
        // HasApp becomes true only after a successful send. The poll refuses transfers and extra
        // punches while it is false.
        terminal.SetHasApp(true);
    } else {
        TermLog(terminal, "FAILED TO DOWNLOAD APPLICATION " + appName);
    }
}

}  // namespace poller
