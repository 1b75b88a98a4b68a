// The speed bar: sections of buttons, the customising dialog answered through the modal seam, and the
// layout written to an INI file and read back by a new bar.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/SpeedBar.h"
#include "platform/ui/controls/SpeedBarCustomize.h"
#include "platform/win/IniFile.h"

namespace ui {
namespace {

// Gives the caption for the two names whose shown text differs; every other name is its own
// caption.
QString Caption(const QString& name) {
    if (name == "CloseAll") return "Close All";
    if (name == "TileHorizontal") return "Tile Horizontally";
    return name;
}

// The report program's bar: three sections.
void Fill(SpeedBar& bar, std::vector<std::string>* clicked = nullptr) {
    // Each section lists (name, hint) pairs in the order Fill adds them, so tests can rely on
    // "Edit" being the third Profile item.
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> sections = {
        {"Application",
         {{"Customize", "Displays application customization dialog"}, {"Exit", "Exit"}, {"Help", "Help"}}},
        {"Profile",
         {{"New", "Create new profile"},
          {"Open", "Open profile"},
          {"Edit", "Edit profile"},
          {"Close", "Close"},
          {"CloseAll", "Close all"}}},
        {"Window", {{"Cascade", "Cascade all windows"}, {"TileHorizontal", "Horizontally tile all windows"}}}};
    for (const auto& [section, items] : sections)
        for (const auto& [name, hint] : items)
            bar.AddItem(section, name, Caption(name), hint, {}, [clicked, name] {
                if (clicked) clicked->push_back(name);
            });
}

TEST(SpeedBarTest, ButtonsStandInTheirSectionsAndClick) {
    QMainWindow main;
    auto* bar = new SpeedBar;
    main.addToolBar(bar);
    std::vector<std::string> clicked;
    // Sections added out of order still keep their buttons together.
    bar->AddItem("Application", "Customize", "Customize", "Customize");
    bar->AddItem("Window", "Cascade", "Cascade", "Cascade", {}, [&] { clicked.push_back("Cascade"); });
    bar->AddItem("Application", "Exit", "Exit", "Exit");
    // Sections come back in order of first appearance, and items in order of addition within their
    // section.
    EXPECT_EQ(bar->Sections(), QStringList({"Application", "Window"}));
    EXPECT_EQ(bar->Items("Application"), QStringList({"Customize", "Exit"}));
    main.resize(400, 100);
    main.show();
    QApplication::processEvents();
    // Exit stands left of Cascade although it was added after it, because it belongs to the
    // earlier section.
    EXPECT_LT(bar->Item("Exit")->x(), bar->Item("Cascade")->x());
    QTest::mouseClick(bar->Item("Cascade"), Qt::LeftButton);
    EXPECT_EQ(clicked, std::vector<std::string>{"Cascade"});
    EXPECT_EQ(bar->Item("Cascade")->Hint(), "Cascade");
}

TEST(SpeedBarTest, TheCustomizeDialogHidesAButtonAndTheLayoutGoesThroughAnIniFile) {
    Application().Reset();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QMainWindow main;
    auto* bar = new SpeedBar;
    main.addToolBar(bar);
    Fill(*bar);
    main.resize(640, 80);
    main.show();
    QApplication::processEvents();
    SaveScreenshot(main, "speed_bar");

    TGTestResponder responder;
    int runs = 0;
    // The responder stands in for the user on every run of the customise dialog. runs counts them,
    // so the first run cancels and the second accepts, each after unchecking Edit.
    responder.AnswerModalAs<TSpeedBarCustomize>("TSpeedBarCustomize", [&](TSpeedBarCustomize& dlg) {
        ++runs;
        EXPECT_EQ(dlg.lbSections->count(), 3);
        // The dialog opens on section 0, Application with three buttons; SelectSection(1) switches
        // to Profile, where Edit is row 2 (New, Open, Edit).
        EXPECT_EQ(dlg.clbButtons->Count(), 3) << "the first section's buttons";
        dlg.SelectSection(1);
        EXPECT_EQ(dlg.clbButtons->Items(2), "Edit");
        EXPECT_TRUE(dlg.clbButtons->Checked(2));
        dlg.clbButtons->setFocus();
        dlg.clbButtons->setCurrentRow(2);
        // Space on the focused list toggles its current row, as a user's key press would.
        QTest::keyClick(dlg.clbButtons->viewport(), Qt::Key_Space);  // the user unchecks "Edit"
        EXPECT_FALSE(dlg.clbButtons->Checked(2));
        if (runs == 1) {
            SaveScreenshot(dlg, "speed_bar_customize");
            return mrCancel;
        }
        return mrOk;
    });
    // Customize returns false for a cancelled dialog and leaves visibility as it was; after OK it
    // returns true and applies the unchecked state.
    EXPECT_FALSE(bar->Customize());
    EXPECT_TRUE(bar->ItemVisible("Edit")) << "cancelled";
    EXPECT_TRUE(bar->Customize());
    EXPECT_FALSE(bar->ItemVisible("Edit"));
    EXPECT_TRUE(bar->ItemVisible("Close"));
    QApplication::processEvents();
    EXPECT_FALSE(bar->Item("Edit")->isVisible()) << "its room goes too";
    SaveScreenshot(main, "speed_bar_customized");

    const std::string path = folder.path().toStdString() + "/VM6600.INI";
    {
        // The block ends this TIniFile before the same path is opened again below.
        win::TIniFile ini(path);
        bar->SaveLayout(ini, "SpeedBarCommon");
        // Each item is stored under "Section.Name", with "0" for hidden and "1" for shown.
        EXPECT_EQ(ini.ReadString("SpeedBarCommon", "Profile.Edit", ""), "0");
        EXPECT_EQ(ini.ReadString("SpeedBarCommon", "Window.Cascade", ""), "1");
    }
    QMainWindow other;
    auto* restored = new SpeedBar;
    other.addToolBar(restored);
    Fill(*restored);
    // The file has no key for this item, so restoring leaves it shown.
    restored->AddItem("Window", "ArrangeIcons", "Arrange icons", "Arrange all icons");  // not in the file
    restored->RestoreLayout(win::TIniFile(path), "SpeedBarCommon");
    EXPECT_FALSE(restored->ItemVisible("Edit"));
    for (const char* name : {"Customize", "New", "Close", "CloseAll", "Cascade", "ArrangeIcons"})
        EXPECT_TRUE(restored->ItemVisible(name)) << name;
    Application().Reset();
}

}  // namespace
}  // namespace ui
