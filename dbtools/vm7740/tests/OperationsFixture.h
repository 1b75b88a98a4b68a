// The operations' tests: the maintenance program's installation, a fake progress dialog and main window,
// a fixed clock, and readers of zips and the backup log.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "Vm7740Fixture.h"
#include "dbtools/vm7740/DBOperations.h"
#include "dbtools/vm7740/TdmHXArchive.h"
#include "dbtools/vm7740/TdmMerge.h"
#include "platform/btrieve/FileCopy.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/win/IniFile.h"
#include "platform/win/Processes.h"
#include "platform/zip/UnZipper.h"
#include "platform/zip/Zipper.h"

namespace vm7740test {

class FakeView : public vm7740::TOperationView {
public:
    void SetCaption(const std::string& caption) override { this->caption = caption; }
    void SetOverallRange(int minimum, int maximum) override {
        overallMin = minimum;
        overallMax = maximum;
    }
    void SetOverallPosition(int position) override { overall = position; }
    void StepOverall() override { ++overall; }
    void SetItemLabel(const std::string& text) override {
        labels.push_back(text);
        if (onLabel) onLabel(text);
    }
    void ShowCancel(bool shown) override { cancelShown = shown; }
    void ProcessMessages() override {
        if (onMessages) onMessages();
    }
    void SetItemRange(int, int) override {}
    void SetItemPosition(int position) override { item = position; }
    void StepItem() override {}

    std::string caption;
    int overallMin = 0, overallMax = 0, overall = 0, item = 0;
    bool cancelShown = true;
    Names labels;
    std::function<void(const std::string&)> onLabel;
    std::function<void()> onMessages;
};

class FakeMainButtons : public vm7740::TMainButtons {
public:
    void DisableForRestoredArchive() override { ++disabled; }
    int disabled = 0;
};

class OperationsTest : public Vm7740Test {
protected:
    void SetUp() override {
        Vm7740Test::SetUp();
        ui::Application().Reset();
        ops.View = &view;
        ops.MainButtons = &buttons;
    }
    void TearDown() override { ui::Application().Reset(); }

    // Entries of a zip, in stored order.
    static Names Entries(const std::string& zip) {
        archive::UnZipper unzipper;
        unzipper.SetFileName(zip);
        Names names;
        for (int i = 0; i < unzipper.Count(); ++i) names.push_back(unzipper.Items(i).FileName);
        return names;
    }
    static std::string Comment(const std::string& zip) {
        archive::Zipper zipper;
        zipper.SetFileName(zip);
        return zipper.ZipfileComment();
    }
    // Zips the files of a folder (Windows path) that match the mask into a new zip.
    static void MakeZip(const std::string& zip, const std::string& folder, const std::string& mask = "*.*") {
        archive::Zipper zipper;
        zipper.NewArchive(zip);
        zipper.SetBaseDirectory(folder);
        zipper.AddFiles(mask);
        zipper.Save();
        zipper.CloseArchive();
    }
    // Renames every entry `from` of a zip to `to` (of the same length) in its headers, as a zip that names one
    // file twice is made: the zip layer itself never writes two entries of one name.
    static void RenameEntry(const std::string& zip, const std::string& from, const std::string& to) {
        ASSERT_EQ(from.size(), to.size());
        std::string bytes = Read(zip);
        int renamed = 0;
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1), ++renamed)
            bytes.replace(at, from.size(), to);
        ASSERT_EQ(renamed, 2) << "the local header and the central directory";
        Write(zip, bytes);
    }
    // The zip C:\BACKUPS\<name>.zip of files named like the data directory's that are no data files of their
    // tables: FILE.DDF and f_empmst.btr are text, f_dhour.btr is the employee master's data file. Beside them
    // the audit trail's own data file as it is now. Answers the one box a restore of all of them shows.
    static std::string MisfitBackup(const std::string& name) {
        const std::string folder = "C:\\MISFITS\\" + name;
        std::filesystem::create_directories(win::MapPath(folder));
        Write(folder + "\\FILE.DDF", "not a dictionary");
        Write(folder + "\\f_empmst.btr", "EmpNo,LstName\r\nE9,TEXT\r\n");
        EXPECT_EQ(btrieve::CopyDataFile("C:\\APPS\\HORALIS\\f_empmst.btr", folder + "\\f_dhour.btr"), 0);
        EXPECT_EQ(btrieve::CopyDataFile("C:\\APPS\\HORALIS\\f_audit.btr", folder + "\\f_audit.btr"), 0);
        MakeZip("C:\\BACKUPS\\" + name + ".zip", folder);
        return "These files of C:\\BACKUPS\\" + name +
               ".zip are not whole data files of their tables and were not restored:\r\nFILE.DDF is not a data "
               "file\r\nf_dhour.btr holds records of another table than DLY_HOUR\r\nf_empmst.btr is not a data file";
    }
    static bool Exists(const std::string& windowsPath) {
        struct stat st;
        return ::lstat(win::MapPath(windowsPath).c_str(), &st) == 0;
    }
    static std::string Read(const std::string& windowsPath) {
        std::ifstream in(win::MapPath(windowsPath), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& windowsPath, const std::string& text) {
        std::ofstream(win::MapPath(windowsPath), std::ios::binary) << text;
    }
    // The backup log's lines without their CR LF.
    static Names LogLines() {
        Names lines;
        std::stringstream in(Read("C:\\Horalis\\AutoBackup.log"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static std::string Ini(const std::string& file, const std::string& section, const std::string& key) {
        return win::TIniFile(file).ReadString(section, key, "<none>");
    }

    // Starts the operations' helper process with the arguments (the last one its ready pipe) and waits for
    // its "ready"; null when it did not get ready within a minute.
    std::unique_ptr<win::Process> StartChild(const std::string& arguments) {
        const std::string fifo = root.File("ready.fifo");
        ::unlink(fifo.c_str());
        if (::mkfifo(fifo.c_str(), 0600) != 0) return nullptr;
        auto child =
            win::Process::Create("\"" + std::string(HORALIS_VM7740_OPERATIONS_CHILD) + "\" " + arguments + " " + fifo);
        if (!child) return nullptr;
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        pollfd p{fd, POLLIN, 0};
        char line[16] = {};
        const bool ready = ::poll(&p, 1, 60000) == 1 && ::read(fd, line, sizeof line) > 0;
        ::close(fd);
        if (!ready) {
            ::kill(child->Pid(), SIGKILL);
            return nullptr;
        }
        return child;
    }
    static void Kill(win::Process& child, int signal = SIGKILL) {
        ::kill(child.Pid(), signal);
        child.Wait();
    }

    rtl::ManualClock clock{rtl::EncodeDate(2024, 7, 4) + rtl::EncodeTime(9, 5, 0, 0)};
    rtl::ClockOverride clockOverride{clock};
    vm7740::TdmHXArchive archive;
    vm7740::TdmMerge merge;
    vm7740::TDBOperations ops{archive, merge};
    FakeView view;
    FakeMainButtons buttons;
};

}  // namespace vm7740test
