// The progress dialog itself, shown modally as the program shows it.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "OperationsFixture.h"
#include "dbtools/vm7740/TfrmDBOperation.h"
#include "platform/ui/Screenshot.h"
#include "platform/zip/ZipError.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;
using vm7740::TfrmDBOperation;

// Each test gets a fresh dialog set to back up into C:\BACKUPS under the name "Backup", built over
// the fixture's own archive and merge objects.
class DBOperationDialogTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        fs::create_directories(win::MapPath("C:\\BACKUPS"));
        dialog = ui::Create<TfrmDBOperation>(archive, merge);
        dialog->Ops.SetOperation(vm7740::opBackup, "Backup", nullptr, "C:\\BACKUPS");
    }
    void TearDown() override {
        // The form is destroyed before the base fixture tears down, so it never outlives the
        // objects it was created over.
        dialog.reset();
        OperationsTest::TearDown();
    }
    int Started() const {
        // Counts the log lines that record a backup being started; a count of 1 shows that
        // answering the dialog's boxes did not start a second run.
        const Names log = LogLines();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
            return l.find("Started auto backup") != std::string::npos;
        }));
    }
    ui::FormPtr<TfrmDBOperation> dialog;
};

TEST_F(DBOperationDialogTest, TheQuestionsBoxesDoNotStartTheBackupAgainAndTheDialogClosesItself) {
    Write("C:\\BACKUPS\\Backup.zip", "old");
    std::string shot;
    bool looked = false;
    // Taken while the dialog serves its messages during the zip's progress.
    QTimer::singleShot(0, dialog.get(), [&] {
        // The flag keeps the checks to one pass and lets the test confirm afterwards that the
        // timer fired at all.
        if (looked) return;
        looked = true;
        EXPECT_TRUE(dialog->btnCancel->isVisible());
        EXPECT_FALSE(dialog->btnClose->isVisible());
        EXPECT_EQ(dialog->Caption(), "Backup Horalis Database");
        shot = ui::SaveScreenshot(*dialog, "vm7740_TfrmDBOperation_backup");
    });
    ui::TGTestResponder responder;
    // The first box is answered Yes whatever it asks; the second must be the overwrite question,
    // with its text exactly as the program spells it.
    responder.ExpectBox(ui::mrYes);
    responder.ExpectBox(ui::mrYes).WithText(
        "Backup file C:\\BACKUPS\\Backup.zip\n\ralready exists. Overwite existing backup file?");
    EXPECT_EQ(dialog->ShowModal(), ui::mrOk);
    EXPECT_TRUE(looked);
    EXPECT_EQ(Started(), 1);
    // Anything other than "old" shows the existing zip was overwritten rather than left in place.
    EXPECT_NE(Read("C:\\BACKUPS\\Backup.zip"), "old");
    EXPECT_TRUE(responder.Modals().empty()) << "nobody had to close the dialog";
}

TEST_F(DBOperationDialogTest, AnErrorKeepsTheDialogOpenInteractivelyAndClosesItUnattended) {
    // Every disk write fails with EIO; the local struct's destructor clears the faults when the
    // test ends, so later tests write normally.
    archive::SetDiskFaults({[](const std::string&) { return EIO; }, {}});
    struct Restore {
        ~Restore() { archive::SetDiskFaults({}); }
    } restore;
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes);
        responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
        // Interactively, the error leaves the dialog open with Close in place of Cancel; clicking
        // Close makes ShowModal return mrCancel.
        responder.AnswerModalAs<TfrmDBOperation>("TfrmDBOperation", [](TfrmDBOperation& open) {
            EXPECT_FALSE(open.btnCancel->isVisible());
            EXPECT_TRUE(open.btnClose->isVisible());
            open.btnClose->click();
            return ui::mrNone;
        });
        EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
        EXPECT_EQ(responder.Modals().size(), 1u);
    }
    // Unattended, without a responder: nothing waits.
    ui::Application().SetUnattended(true);
    // Unattended, with no responder: the dialog must close itself with mrOk even though the backup
    // failed, and nothing may wait for an answer on stderr.
    dialog->Ops.Unattended = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog->ShowModal(), ui::mrOk);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(dialog->Ops.Succeeded());
    EXPECT_EQ(err.find("nobody can answer"), std::string::npos) << err;
    EXPECT_NE(LogLines().back().find("Auto backup not completed"), std::string::npos);
}

}  // namespace
}  // namespace vm7740test
