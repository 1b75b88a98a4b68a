// The folder dialog worked through its own tree, as a user works it, answered per class by the modal seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/FolderTreeDialog.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "shared/TFolderDialog.h"

namespace shared {
namespace {

using ui::TFolderTreeDialog;

class FolderDialogTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        ui::Application().Reset();
        root.WriteFile("drive_c/APPS/HORALIS/f_empmst.btr", "x");
        root.WriteFile("drive_c/APPS/HORALIS/BACKUPS/Weekly backups of the time and attendance data/x", "x");
        root.WriteFile("drive_d/ARCHIVE/x", "x");
    }
    void TearDown() override { ui::Application().Reset(); }

    // Clicks a node of the tree, as the user selects it.
    static void Click(TFolderTreeDialog& dlg, QTreeWidgetItem* node) {
        ASSERT_NE(node, nullptr);
        dlg.tvFolders->scrollToItem(node);
        QTest::mouseClick(dlg.tvFolders->viewport(), Qt::LeftButton, {}, dlg.tvFolders->visualItemRect(node).center());
    }
    // Opens the nodes along the path, one folder at a time.
    static QTreeWidgetItem* Walk(TFolderTreeDialog& dlg, QStringList parts) {
        QTreeWidgetItem* node = dlg.tvFolders->topLevelItem(0);
        for (const QString& part : parts) node = node ? dlg.FindNode(node, part) : nullptr;
        return node;
    }
};

TEST_F(FolderDialogTest, AFolderUnderTheRootComesBackInWindowsFormAndOneOutsideAsItsLinuxPath) {
    char outside[] = "/tmp/usbXXXXXX";
    ASSERT_NE(mkdtemp(outside), nullptr);
    const QString outsideName = QString(outside).mid(5);

    ui::TGTestResponder responder;
    int runs = 0;
    responder.AnswerModalAs<TFolderTreeDialog>("TFolderTreeDialog", [&](TFolderTreeDialog& dlg) -> ui::TModalResult {
        ++runs;
        EXPECT_EQ(dlg.Caption(), "Browse for Folder");
        EXPECT_EQ(dlg.lblText->text(), "Select the backup folder");
        QTreeWidgetItem* top = dlg.tvFolders->topLevelItem(0);
        EXPECT_EQ(dlg.tvFolders->currentItem(), top) << "no directory given: the top of the tree";
        EXPECT_FALSE(dlg.btnOK->isEnabled()) << "the top node has no path";
        if (runs == 1) {
            QTreeWidgetItem* drive = dlg.FindNode(top, "C:");
            EXPECT_NE(drive, nullptr);
            QTreeWidgetItem* horalis = Walk(dlg, {"C:", "APPS", "HORALIS"});
            if (drive) {
                EXPECT_TRUE(drive->isExpanded()) << "expanded, its folders read";
            }
            Click(dlg, horalis);
        } else {
            Click(dlg, Walk(dlg, {"/", "tmp", outsideName}));
        }
        EXPECT_TRUE(dlg.btnOK->isEnabled());
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        return ui::mrNone;  // the click's result
    });
    TFolderDialog dialog;
    dialog.Text = "Select the backup folder";
    int changes = 0;
    dialog.OnChange = [&] { ++changes; };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Directory(), "C:\\APPS\\HORALIS");
    EXPECT_GT(changes, 0);
    dialog.SetDirectory("");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Directory(), std::string(outside));
    std::filesystem::remove_all(outside);
}

TEST_F(FolderDialogTest, CancelEmptiesTheDirectoryAndAMissingOneOpensTheTop) {
    ui::TGTestResponder responder;
    std::vector<std::string> opened;
    responder.AnswerModalAs<TFolderTreeDialog>("TFolderTreeDialog", [&](TFolderTreeDialog& dlg) -> ui::TModalResult {
        opened.push_back(dlg.SelectedFolder());
        return ui::mrCancel;
    });
    TFolderDialog dialog;
    dialog.SetDirectory("c:\\apps\\horalis\\");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Directory(), "") << "a caller copying it gets an empty edit";
    dialog.SetDirectory("C:\\NO\\SUCH\\FOLDER");
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "C:\\APPS\\HORALIS") << "an existing directory, in any case, is opened";
    EXPECT_EQ(opened[1], "") << "the top of the tree";
}

TEST_F(FolderDialogTest, TheStatusLineShortensThePathAndTheCustomButtonIsCopied) {
    QCheckBox subfolders("Include sub&folders");
    subfolders.setObjectName("chkSubfolders");
    int originalClicks = 0;
    QObject::connect(&subfolders, &QCheckBox::clicked, [&] { ++originalClicks; });

    ui::TGTestResponder responder;
    responder.AnswerModalAs<TFolderTreeDialog>("TFolderTreeDialog", [&](TFolderTreeDialog& dlg) -> ui::TModalResult {
        auto* copy = qobject_cast<QCheckBox*>(dlg.CustomButtonCopy());
        EXPECT_NE(copy, nullptr);
        if (!copy) return ui::mrCancel;
        EXPECT_EQ(copy->text(), "Include sub&folders");
        EXPECT_EQ(copy->isEnabled(), dlg.btnOK->isEnabled()) << "enabled with OK";
        const std::string deep = "C:\\APPS\\HORALIS\\BACKUPS\\Weekly backups of the time and attendance data";
        EXPECT_EQ(dlg.SelectedFolder(), deep);
        const QString status = dlg.lblStatus->text();
        EXPECT_TRUE(dlg.lblStatus->isVisibleTo(&dlg));
        EXPECT_TRUE(status.startsWith("C:\\")) << status.toStdString();
        EXPECT_TRUE(status.contains(QChar(0x2026))) << "shortened in the middle: " << status.toStdString();
        EXPECT_TRUE(status.endsWith("data")) << status.toStdString();
        QTest::mouseClick(copy, Qt::LeftButton);
        EXPECT_EQ(originalClicks, 1) << "a click on the copy reaches the given button";
        ui::SaveScreenshot(dlg, "TFolderDialog");
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        return ui::mrNone;
    });
    TFolderDialog dialog;
    dialog.Text = "Select the folder to back up";
    dialog.CustomButton = &subfolders;
    dialog.SetDirectory("C:\\APPS\\HORALIS\\BACKUPS\\Weekly backups of the time and attendance data");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(subfolders.isChecked()) << "the copy's check comes back";
    EXPECT_EQ(originalClicks, 1) << "without firing the click handlers";
}

TEST_F(FolderDialogTest, ThePlacementFollowsTheCentringOptions) {
    QWidget owner;
    owner.setGeometry(100, 80, 600, 400);
    TFolderDialog dialog;
    const QSize size(300, 200);
    const QRect frame = owner.frameGeometry();
    // The default centres over the owner, a quarter of its height from its top.
    EXPECT_EQ(dialog.Placement(size, &owner),
              QPoint(frame.x() + (frame.width() - 300) / 2, frame.y() + frame.height() / 4));
    dialog.Include(bfScreenCenter);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(dialog.Placement(size, &owner),
              QPoint(screen.x() + (screen.width() - 300) / 2, screen.y() + (screen.height() - 200) / 3));
    dialog.Exclude(bfScreenCenter);
    dialog.Left = 10;
    dialog.Top = 20;
    EXPECT_EQ(dialog.Placement(size, &owner), owner.mapToGlobal(QPoint(10, 20)));
}

TEST_F(FolderDialogTest, TheLayersFolderBrowserIsTheSameTree) {
    // With a display and nobody answering, the folder browser runs the folder tree; here it is answered.
    ui::TGTestResponder responder;
    responder.AnswerModalAs<ui::TFolderBrowser>("TFolderBrowser", [](ui::TFolderBrowser& browser) -> ui::TModalResult {
        browser.Folder = "/backups";
        return ui::mrOk;
    });
    std::string folder = "C:\\APPS";
    EXPECT_TRUE(ui::SelectDirectory("Backup folder", "", folder));
    EXPECT_EQ(folder, "/backups");
}

}  // namespace
}  // namespace shared
