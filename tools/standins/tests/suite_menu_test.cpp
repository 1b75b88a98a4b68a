// The suite menu's rules without a second process: the users it offers and the login it records, the
// programs of the home folder it lists and starts with "P", and its window as a person sees it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Exception.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/Timer.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/Processes.h"
#include "tools/standins/SuiteMenu.h"
#include "tools/standins/TfrmSuiteMenu.h"
#include "tools/standins/tests/StandinFixture.h"

namespace standins::testing {
namespace {

namespace fs = std::filesystem;

class SuiteMenuTest : public StandinTest {
protected:
    // A home folder holding what a real one may hold beside the programs: two programs (the recalculation
    // stand-in under the names of suite programs), the outside programs the poller starts (the same stand-in
    // under their names), the database tools' placeholder file, a library, the lock file and the dictionary
    // copy.
    void InstallWithPrograms() {
        Install({"SYS_ACCESS", "DLY_CALCPOINT"}, {}, false);
        for (const char* program : {"VM8800", "VM3370", "vm5500", "VM5590"})
            fs::create_symlink(BuiltProgram("VM5560").toStdString(), Home(program));
        std::ofstream(Home("libselfilt.so")) << "library";
        fs::permissions(Home("libselfilt.so"), fs::perms::owner_exec, fs::perm_options::add);
        fs::create_directories(Home("LOGS"));
        ASSERT_TRUE(fs::exists(Home("VM7740")));  // the installation's non-executable placeholder
    }
};

TEST_F(SuiteMenuTest, OffersTheInstallationsUsersAndRecordsTheLogin) {
    Install({"SYS_ACCESS"});
    EXPECT_EQ((std::vector<std::string>{"ADMIN", "JSMITH", "VIEWER"}), InstallationUsers());
    EXPECT_EQ("ADMIN", LoggedInUser());

    LogIn("JSMITH");
    EXPECT_EQ("JSMITH", win::GetPrivateProfileString("Log In", "User ID", "", 260, "HORALIS.INI"));
    // The rest of the product INI stays as it was.
    EXPECT_NE("", win::GetPrivateProfileString("User Id Scramble", "Constants", "", 260, "HORALIS.INI"));
    EXPECT_THROW(LogIn("  "), rtl::Exception);
    EXPECT_EQ("JSMITH", LoggedInUser());

    auto menu = ui::Create<TfrmSuiteMenu>();
    EXPECT_EQ("JSMITH", menu->cboUser->currentText().toStdString());
    menu->cboUser->setCurrentText("VIEWER");
    menu->btnLogInClick();
    EXPECT_EQ("VIEWER", LoggedInUser());
    EXPECT_EQ("Logged in: VIEWER", menu->lblUser->text().toStdString());
}

TEST_F(SuiteMenuTest, ListsOnlyTheProgramsOfTheHomeFolderAndStartsThemWithP) {
    InstallWithPrograms();
    EXPECT_EQ((std::vector<std::string>{"VM3370", "VM8800"}), ProgramsAtHome());
    EXPECT_EQ("\"C:\\APPS\\HORALIS\\PROGRAMS\\VM8800.EXE\" P", ProgramCommandLine("VM8800"));

    const std::unique_ptr<win::Process> started = StartProgram("VM8800");
    ASSERT_NE(nullptr, started);
    EXPECT_EQ(0, started->Wait());
    const std::vector<RunLine> log = RunLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("VM8800", log[0].program);
    EXPECT_EQ("P", log[0].arguments);

    // Only a listed program starts: not a placeholder, a library or a path out of the folder.
    for (const char* name : {"VM7740", "libselfilt.so", "../PROGRAMS/VM8800", "VM4400", "vm5500", "VM5590", ""})
        EXPECT_THROW(StartProgram(name), rtl::Exception) << name;
    EXPECT_EQ(1u, RunLog().size());
}

TEST_F(SuiteMenuTest, ThePollerRunsInTheDataDirectoryAndOtherProgramsInTheMenusFolder) {
    InstallWithPrograms();
    const win::ProgramStart poller = ProgramStartFor("VM4400");
    EXPECT_EQ(poller.program, "C:\\APPS\\HORALIS\\PROGRAMS\\VM4400.EXE");
    EXPECT_EQ(poller.arguments, std::vector<std::string>{"P"});
    EXPECT_EQ(poller.workingFolder,
              win::GetPrivateProfileString("Time & Attendance", "DataDirectory", "", 260, "ODBC.INI"));
    EXPECT_FALSE(poller.workingFolder.empty());
    EXPECT_EQ(ProgramStartFor("VM8800").workingFolder, "");
}

TEST_F(SuiteMenuTest, WindowCarriesTheMenuTitleAndClassAndShowsUsersAndPrograms) {
    InstallWithPrograms();
    auto menu = ui::Create<TfrmSuiteMenu>();
    EXPECT_EQ("Horalis", menu->Caption());
    EXPECT_EQ("AfxFrameorView", menu->ClassName());
    EXPECT_EQ(3, menu->cboUser->count());
    ASSERT_EQ(2, menu->lstPrograms->count());
    EXPECT_EQ("VM3370", menu->lstPrograms->item(0)->text().toStdString());
    EXPECT_TRUE(menu->btnStart->isEnabled());

    menu->Show();
    EXPECT_NE(0u, win::FindWindow("AfxFrameorView", "Horalis"));
    ui::SaveScreenshot(*menu, "suite_menu");
    menu->Close();
}

// The state letter of /proc/<pid>/stat ('Z' for a child that ended and was not reaped), 0 once it is gone.
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

TEST_F(SuiteMenuTest, ProgramsStartedFromTheMenuAreReapedAsTheyEnd) {
    InstallWithPrograms();
    auto menu = ui::Create<TfrmSuiteMenu>();
    menu->lstPrograms->setCurrentRow(1);  // VM8800: the recalculation stand-in, which ends at once
    menu->btnStartClick();
    ASSERT_EQ(1u, menu->Started().size());
    EXPECT_TRUE(menu->tmrReap->Enabled());
    const pid_t pid = menu->Started()[0]->Pid();

    // Waits for the end without reaping it: a zombie until the menu's timer looks.
    siginfo_t info{};
    ASSERT_EQ(0, ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT));
    ASSERT_EQ('Z', ProcessState(pid));
    menu->tmrReapTimer();
    EXPECT_EQ(0, ProcessState(pid));
    EXPECT_TRUE(menu->Started().empty());
    EXPECT_FALSE(menu->tmrReap->Enabled());
    EXPECT_EQ("VM8800", RunLog().at(0).program);
}

TEST_F(SuiteMenuTest, EmptyHomeFolderLeavesNothingToStart) {
    Install({"SYS_ACCESS"}, {}, false);
    auto menu = ui::Create<TfrmSuiteMenu>();
    EXPECT_EQ(0, menu->lstPrograms->count());
    EXPECT_FALSE(menu->btnStart->isEnabled());
}

}  // namespace
}  // namespace standins::testing
