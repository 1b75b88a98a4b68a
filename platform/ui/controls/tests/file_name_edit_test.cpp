// The file-name box: typing and a file chosen in its save dialog both change it; the dialog gets the
// page's title, filter and the box's name.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "platform/ui/FileDialogs.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/FileNameEdit.h"

namespace ui {
namespace {

TEST(FileNameEditTest, TypingAndAChosenFileChangeItAndTheDialogGetsThePagesSettings) {
    FileNameEdit path;
    path.DialogTitle = "Save File As ....";
    path.Filter = "Programs *.exe, *.com|*.EXE;*.COM";
    path.SetFileName("/apps/old.exe");
    std::vector<std::string> changes;
    path.OnChange = [&] { changes.push_back(path.FileName()); };
    // The handler is attached only after SetFileName, so the list holds changes from the steps
    // below.
    EXPECT_TRUE(changes.empty()) << "set in code";

    TGTestResponder responder;
    int asked = 0;
    // The responder answers each modal TSaveDialog in place of showing it, and asked counts the
    // calls. The first call checks the settings, puts in a new name and returns mrOk. The second
    // checks that the dialog opens on that new name and returns mrCancel.
    responder.AnswerModalAs<TSaveDialog>("TSaveDialog", [&](TSaveDialog& dlg) {
        ++asked;
        EXPECT_EQ(dlg.Title, "Save File As ....");
        // QtFilter turns "caption|patterns" into Qt's form: the semicolon-separated patterns go in
        // parentheses, separated by spaces.
        EXPECT_EQ(TOpenDialog::QtFilter(dlg.Filter), "Programs *.exe, *.com (*.EXE *.COM)");
        EXPECT_EQ(dlg.FileName, asked == 1 ? "/apps/old.exe" : "/apps/report.exe");
        if (asked == 2) return mrCancel;
        dlg.FileName = "/apps/report.exe";
        return mrOk;
    });
    QTest::mouseClick(path.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(path.FileName(), "/apps/report.exe");
    EXPECT_EQ(changes, std::vector<std::string>{"/apps/report.exe"});

    QTest::mouseClick(path.BrowseButton(), Qt::LeftButton);  // cancelled: nothing changes
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(path.FileName(), "/apps/report.exe");
    EXPECT_EQ(changes.size(), 1u);

    path.Edit()->setFocus();
    path.Edit()->selectAll();
    // Because the whole text is selected, the first key replaces the old name. Each of the five
    // keys then reports the partial name.
    QTest::keyClicks(path.Edit(), "a.com");
    EXPECT_EQ(path.FileName(), "a.com");
    EXPECT_EQ(changes.back(), "a.com");
    // The count of six is the chosen file plus the five keys of "a.com".
    EXPECT_EQ(changes.size(), 6u) << "one change per key";
}

}  // namespace
}  // namespace ui
