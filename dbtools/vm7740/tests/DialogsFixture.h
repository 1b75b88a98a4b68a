// The maintenance dialogs' tests: the operations' installation with a real progress dialog, folders to
// back up and archive into, and a user's keys and clicks.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <filesystem>

#include "OperationsFixture.h"
#include "dbtools/vm7740/TfrmDBOperation.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FolderTreeDialog.h"
#include "platform/ui/Screenshot.h"
#include "shared/TChkListBox.h"

namespace vm7740test {

class DialogsTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        std::filesystem::create_directories(win::MapPath("C:\\BACKUPS"));
        frmDBOperation = ui::Create<vm7740::TfrmDBOperation>(archive, merge);
    }
    void TearDown() override {
        frmDBOperation.reset();
        OperationsTest::TearDown();
    }

    // Types into a field key by key, after emptying it as a user selecting all would.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Clicks near the left edge, where a check box's indicator is (a wide box takes clicks only on its text).
    static void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(10, button->width() / 2), button->height() / 2));
    }
    // Clicks a row's text (selecting it) and toggles its check with the space bar.
    static void Toggle(shared::TChkListBox* list, int row) {
        SelectRow(list, row);
        QTest::keyClick(list, Qt::Key_Space);
    }
    static void SelectRow(shared::TChkListBox* list, int row) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
    }
    // Answers every folder dialog with the folder (or Cancel for an empty one); counts the runs.
    void AnswerFolder(ui::TScriptedResponder& responder, const std::string& folder) {
        responder.AnswerModalAs<ui::TFolderTreeDialog>("TFolderTreeDialog", [this, folder](ui::TFolderTreeDialog& dlg) {
            ++folderRuns;
            folderText = dlg.lblText->text().toStdString();
            folderCaption = dlg.Caption();
            folderStart = dlg.SelectedFolder();
            if (folder.empty()) return ui::mrCancel;
            dlg.SelectFolder(folder);
            return ui::mrOk;
        });
    }
    void AnswerOpen(ui::TScriptedResponder& responder, const std::string& file) {
        responder.AnswerModalAs<ui::TOpenDialog>("TOpenDialog", [this, file](ui::TOpenDialog& dlg) {
            openFilter = dlg.Filter;
            openStart = dlg.InitialDir;
            if (file.empty()) return ui::mrCancel;
            dlg.FileName = file;
            return ui::mrOk;
        });
    }
    // An interactive backup of the whole data directory into C:\BACKUPS.
    void BackUp(const std::string& name) {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes);
        ops.SetOperation(vm7740::opBackup, name, nullptr, "C:\\BACKUPS");
        ops.Run();
        ASSERT_TRUE(ops.Succeeded());
    }

    ui::FormPtr<vm7740::TfrmDBOperation> frmDBOperation;
    int folderRuns = 0;
    std::string folderText, folderCaption, folderStart, openFilter, openStart;
};

}  // namespace vm7740test
