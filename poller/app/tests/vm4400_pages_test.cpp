// The Terminals and Locations pages driven through the window on a small installation: the terminal number
// and name rules on Save, the terminal limit, the deletes with their refusals and questions, the list click
// while editing, Advanced Setup and Set Time through their dialogs' seams, the settings editor's start, the
// Locations page's connect types, phone checks, address fields, modem names, transaction and enabling, and
// the record commands' page rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/comm/ModemDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBLookupComboBox.h"
#include "platform/ui/dbcontrols/TDBRadioGroup.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/RegIniFile.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/app/tests/Vm4400WindowFixture.h"
#include "poller/data/Tdm.h"
#include "poller/records/TLocation.h"
#include "tools/fixture/DemoData.h"
#include "tools/standins/RunLog.h"

namespace poller::testing {
namespace {

// Asked before a row under edit is left; the Terminals and Locations tests both expect it.
const std::string kSaveQuestion = "Would you like to save the changes to the current record?";

// Three locations: North of type 7 with terminals 01, 02 and 03 (sequence numbers 1 to 3), South
// of type 3 with terminal 05 (sequence number 4), and West of type 2 with none.
class PagesTest : public Vm4400WindowTest {
protected:
    void SetUp() override {
        Vm4400WindowTest::SetUp();
        SetReadOnly(false);
        AddLocation(1, "North", 7);
        AddTerminal(1, 1, "01", "Front Door");
        AddTerminal(2, 1, "02", "Dock");
        AddTerminal(3, 1, "03", "Gate");
        AddLocation(2, "South", 3);
        AddTerminal(4, 2, "05", "Clock");
        AddLocation(3, "West", 2);
    }

    // A location given is written to the settings first, so the form opens on it. Commit comes
    // before OpenForm so the new form sees the rows added in SetUp and in the test.
    void CreateForm(int page, const std::string& location = "") {
        if (!location.empty()) win::TRegIniFile(kSettingsKey).WriteString("Application", "Location", location);
        Commit();
        OpenForm(page);
        QApplication::setActiveWindow(form.get());  // focus moves, and is reported, only in the active window
        Activate();
        // One idle update, which sets which controls are enabled before the test looks at them.
        Idle();
    }
    // Moves to the location as the location list does, then the idle update.
    void GoTo(const std::string& location) {
        // Without the idle update, enabling would still reflect the previous location.
        LocateLocationByName(location);
        Idle();
    }
    // Replaces an edit's text key by key, as a user does (after the idle update that enables it).
    static void Type(QWidget* edit, const QString& text) {
        Idle();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        for (int i = 0; i < 60; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Clicks a connect type after the idle update that enables the group.
    void ChooseConnectType(int index) {
        Idle();
        // Buttons are addressed by index in the current type's caption order, e.g. at North 1 is
        // Modem and 3 is Network.
        form->rgpConnectType->Button(index)->click();
    }
    static db::TDataSetState TerminalsState() { return Tdm::Instance()->tblTerminals.State(); }
    static db::TDataSetState LocationsState() { return Tdm::Instance()->tblLocations.State(); }
    // A row read through a table of its own (what another program reads).
    static std::string Stored(const std::string& table, const std::string& index, int key, const std::string& field) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName(table);
        t.SetIndexName(index);
        t.Open();
        // FindKey searches the index named, so key is a SEQ_ID or a LOC_ID depending on that
        // index.
        if (!t.FindKey({key})) return "<missing>";
        return t.FieldByName(field)->AsString();
    }
    // Counts the whole table, every location's rows included.
    static int Rows(const std::string& table) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName(table);
        t.Open();
        return t.RecordCount();
    }
    // Each line is the terminal number, six blanks and the name, e.g. "01      Front Door".
    std::vector<std::string> TermLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < form->lstTermList->Count(); ++i) lines.push_back(form->lstTermList->Items(i).toStdString());
        return lines;
    }
};

// --- Terminals page ---

TEST_F(PagesTest, SaveChecksTheNumberRangeOfTheLocationsType) {
    CreateForm(pgTerminals, "South");  // Kronos 45/55: 1 to 31
    form->OnEditClick();
    // Zero is below this type's range, so Save warns, keeps the row in edit and puts the focus
    // back on the number.
    Type(form->edtTermAddr, "0");
    responder.ExpectBox(ui::mrOk)
        .WithText("Invalid Terminal No.\nTerminal No. must be in a range from 1 to 31.")
        .WithType(ui::mtWarning);
    form->OnSaveClick();
    EXPECT_EQ(TerminalsState(), db::TDataSetState::dsEdit);
    EXPECT_EQ(form->focusWidget(), form->edtTermAddr);
    // An empty number is refused with its own message rather than the range message.
    Type(form->edtTermAddr, "");
    responder.ExpectBox(ui::mrOk).WithText("Terminal no. required.");
    form->OnSaveClick();
    EXPECT_EQ(TerminalsState(), db::TDataSetState::dsEdit);
    form->OnCancelClick();
    // Cancel leaves the stored number as it was.
    EXPECT_EQ(Stored("BIO_TERMINAL", " 0 - SEQ_ID", 4, "TERM_ADDR"), "05");

    GoTo("North");  // a hand reader: 0 to 31
    form->OnEditClick();
    Type(form->edtTermAddr, "32");
    responder.ExpectBox(ui::mrOk).WithText("Invalid Terminal No.\nTerminal No. must be in a range from 0 to 31.");
    form->OnSaveClick();
    // Zero is inside a hand reader's range, so this Save goes through and the number is stored as
    // two digits, 00.
    Type(form->edtTermAddr, "0");
    form->OnSaveClick();
    EXPECT_EQ(TerminalsState(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Stored("BIO_TERMINAL", " 0 - SEQ_ID", 1, "TERM_ADDR"), "00");
}

TEST_F(PagesTest, ThirtySecondTerminalOnlyAtACmiLocation) {
    // Location 4 of type 4 and location 5 of type 0, each filled below with terminals 01 to 31
    // under sequence numbers 101 to 131 and 201 to 231, clear of the four from SetUp.
    AddLocation(4, "Cmi", 4);
    AddLocation(5, "Hands", 0);
    for (int i = 1; i <= 31; ++i) {
        // Numbers below 10 get a leading zero, e.g. 7 gives "07".
        AddTerminal(100 + i, 4, (i < 10 ? "0" : "") + std::to_string(i), "C" + std::to_string(i));
        AddTerminal(200 + i, 5, (i < 10 ? "0" : "") + std::to_string(i), "H" + std::to_string(i));
    }
    CreateForm(pgTerminals, "Hands");
    // At 31 terminals New is refused with this warning and the table stays browsing.
    responder.ExpectBox(ui::mrOk).WithText("The maximum number of terminals reached").WithType(ui::mtWarning);
    form->OnNewClick();
    EXPECT_EQ(TerminalsState(), db::TDataSetState::dsBrowse);
    GoTo("Cmi");
    form->OnNewClick();
    ASSERT_EQ(TerminalsState(), db::TDataSetState::dsInsert);
    Type(form->edtTermAddr, "0");  // the one number left
    form->OnSaveClick();
    // The Cmi location now holds its 31 plus the one saved, 32.
    EXPECT_EQ(Tdm::Instance()->CountLocationTerminals(), 32);
}

TEST_F(PagesTest, EmptyNameSavesAsTermAndTheNumberAsTypedWithItsSecondRow) {
    CreateForm(pgTerminals, "North");
    form->OnNewClick();
    ASSERT_EQ(TerminalsState(), db::TDataSetState::dsInsert);
    // The next number after 01, 02 and 03.
    EXPECT_EQ(form->edtTermAddr->Text(), "04");  // the data module's next number
    Type(form->edtTermAddr, "7");
    Type(form->edtTermName, "");
    form->OnSaveClick();
    ASSERT_EQ(TerminalsState(), db::TDataSetState::dsBrowse);
    const int seqId = Tdm::Instance()->tblTerminals.FieldByName("SEQ_ID")->AsInteger();
    // An empty name is saved as Term followed by the number as typed, unpadded, so 7 gives Term7
    // while the number is stored as 07.
    EXPECT_EQ(Stored("BIO_TERMINAL", " 0 - SEQ_ID", seqId, "TERM_NAME"), "Term7");
    EXPECT_EQ(Stored("BIO_TERMINAL", " 0 - SEQ_ID", seqId, "TERM_ADDR"), "07");
    // A second row is written to BIO_TERM2 under the same SEQ_ID.
    EXPECT_EQ(Stored("BIO_TERM2", " 0 - SEQ_ID", seqId, "SEQ_ID"), std::to_string(seqId));
    EXPECT_EQ(TermLines().back(), "07      Term7");
    // Saving an existing terminal keeps its one second row.
    form->OnEditClick();
    Type(form->edtTermName, "Yard");
    form->OnSaveClick();
    // No terminal from SetUp has a BIO_TERM2 row, so one row in the whole table means the edit
    // added no second row for this terminal.
    EXPECT_EQ(Rows("BIO_TERM2"), 1);
}

TEST_F(PagesTest, DuplicateNumberAndNameWarnAndKeepTheRowInEdit) {
    CreateForm(pgTerminals, "North");
    // Makes Dock current; its number 02 is then changed to one already in use.
    Tdm::Instance()->LocateTerminal("02");
    form->OnEditClick();
    // Typed 1 clashes with 01, so the check compares numbers in their padded form.
    Type(form->edtTermAddr, "1");
    responder.ExpectBox(ui::mrOk)
        .WithText("The Terminal No. you entered is already in use.\nPlease use a different Terminal No.")
        .WithType(ui::mtWarning);
    form->OnSaveClick();
    EXPECT_EQ(TerminalsState(), db::TDataSetState::dsEdit);
    EXPECT_EQ(form->focusWidget(), form->edtTermAddr);
    // 9 is free, so this time it is the name, Gate, that clashes.
    Type(form->edtTermAddr, "9");
    Type(form->edtTermName, "Gate");
    responder.ExpectBox(ui::mrOk).WithText(
        "The Terminal Name you entered is already in use.\nPlease use a different Terminal Name.");
    form->OnSaveClick();
    EXPECT_EQ(TerminalsState(), db::TDataSetState::dsEdit);
    EXPECT_EQ(form->focusWidget(), form->edtTermName);
    EXPECT_EQ(Stored("BIO_TERMINAL", " 0 - SEQ_ID", 2, "TERM_NAME"), "Dock");
    // Leaving the page asks; No cancels the row.
    responder.ExpectBox(ui::mrNo).WithText(kSaveQuestion).WithButtons({ui::mrYes, ui::mrNo, ui::mrCancel});
    // Returns true because the page may be left; the No answer cancels the edit instead of saving
    // it.
    EXPECT_TRUE(form->ConfirmLeaveTerminal());
    EXPECT_EQ(TerminalsState(), db::TDataSetState::dsBrowse);
}

TEST_F(PagesTest, DeleteRefusesAssignedAndScheduledTerminals) {
    // Front Door (sequence 1) gets an employee assignment and Dock (sequence 2) an auto-polling
    // schedule entry, so each meets a different refusal.
    Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 1).Text("EMPNO", "100").Post();
    Table("BIO_AUTO_SCHDET").Integer("Schedule ID", 1).Integer("Loc ID", 1).Integer("TermSeqNo", 2).Post();
    CreateForm(pgTerminals, "North");
    form->lstTermList->SetSelected(0, true);
    responder.ExpectBox(ui::mrOk)
        .WithText(
            "Terminal: 01 Front Door\nThis terminal has employee assignments.\nYou must first delete the "
            "assignments before\nthe terminal can be deleted.")
        .WithType(ui::mtInformation);
    form->OnDeleteClick();
    form->lstTermList->clearSelection();
    form->lstTermList->SetSelected(1, true);
    responder.ExpectBox(ui::mrOk).WithText(
        "Terminal: 02 Dock\nThis terminal has been scheduled for auto polling.\nYou must first remove the terminal "
        "from the auto polling schedule\nbefore the terminal can be deleted.");
    form->OnDeleteClick();
    // Both refusals left all three terminals in place.
    EXPECT_EQ(TermLines().size(), 3u);
    // Nothing selected: the terminal named in the name field, with its question.
    form->lstTermList->clearSelection();
    // With no line selected, the delete acts on the current terminal, Gate.
    Tdm::Instance()->LocateTerminal("03");
    responder.ExpectBox(ui::mrYes)
        .WithText("Terminal: 03 Gate\nAre you sure you want to delete this record?")
        .WithButtons({ui::mrYes, ui::mrNo});
    form->OnDeleteClick();
    EXPECT_EQ(TermLines(), (std::vector<std::string>{"01      Front Door", "02      Dock"}));
}

TEST_F(PagesTest, DeleteOfThreeSelectedAllOrCancel) {
    // Dock has a BIO_TERM2 row, which must go when Dock is deleted.
    Table("BIO_TERM2").Integer("SEQ_ID", 2).Text("APP_NAME", "X.cmi").Post();
    CreateForm(pgTerminals, "North");
    for (int i = 0; i < 3; ++i) form->lstTermList->SetSelected(i, true);
    // With several lines selected the question adds Cancel and All; Yes deletes Front Door only.
    responder.ExpectBox(ui::mrYes)
        .WithText("Terminal: 01 Front Door\nAre you sure you want to delete this record?")
        .WithButtons({ui::mrYes, ui::mrNo, ui::mrCancel, ui::mrAll});
    // Cancel at Dock stops the whole delete: Dock stays, and Gate is never asked about.
    responder.ExpectBox(ui::mrCancel).WithText("Terminal: 02 Dock\nAre you sure you want to delete this record?");
    form->OnDeleteClick();
    EXPECT_EQ(TermLines(), (std::vector<std::string>{"02      Dock", "03      Gate"}));

    for (int i = 0; i < 2; ++i) form->lstTermList->SetSelected(i, true);
    // All at Dock deletes it and then Gate without another question.
    responder.ExpectBox(ui::mrAll).WithText("Terminal: 02 Dock\nAre you sure you want to delete this record?");
    form->OnDeleteClick();  // All answers the third without a question
    EXPECT_TRUE(TermLines().empty());
    // Dock's BIO_TERM2 row went with it.
    EXPECT_EQ(Rows("BIO_TERM2"), 0);
    EXPECT_EQ(Rows("BIO_TERMINAL"), 1);  // South's clock
}

// A terminal that another program removed while the question stood is not found again, and no other
// terminal is deleted in its place.
TEST_F(PagesTest, DeleteOfATerminalRemovedMeanwhileDeletesNoOther) {
    CreateForm(pgTerminals, "North");
    form->lstTermList->SetSelected(1, true);
    responder.ExpectBox(ui::mrYes)
        .WithText("Terminal: 02 Dock\nAre you sure you want to delete this record?")
        .Meanwhile([] {
            db::TtbTable other;
            other.SetDatabaseName("Time & Attendance");
            other.SetTableName("BIO_TERMINAL");
            other.SetIndexName(" 0 - SEQ_ID");
            other.Open();
            ASSERT_TRUE(other.FindKey({2}));
            other.Delete();
        });
    form->OnDeleteClick();
    EXPECT_EQ(TermLines(), (std::vector<std::string>{"01      Front Door", "03      Gate"}));
    // Three of the four SetUp rows remain: the other program removed one and the form removed
    // none.
    EXPECT_EQ(Rows("BIO_TERMINAL"), 3);
}

TEST_F(PagesTest, ListClickWhileEditingUnselectsAndBeepsElseLocatesTheTerminal) {
    CreateForm(pgTerminals, "North");
    form->lstTermList->SetItemIndex(2);
    form->lstTermList->OnClick();
    EXPECT_EQ(form->edtTermName->Text(), "Gate");
    // Edit with a range selected says that only the current terminal is edited.
    form->lstTermList->SetSelected(0, true);
    form->lstTermList->SetSelected(2, true);
    responder.ExpectBox(ui::mrOk)
        .WithText(
            "You have selected edit with a range of terminals selected.\nOnly the current record displayed in "
            "the Terminal area will be edited")
        .WithType(ui::mtInformation);
    form->OnEditClick();
    Type(form->edtTermName, "Gate 2");
    form->lstTermList->setFocus();  // leaving the name field
    const int beeps = ui::Application().BeepCount();
    form->lstTermList->SetSelected(1, true);
    form->lstTermList->OnClick();
    // The click is undone: nothing stays selected, one beep sounds, focus returns to the name
    // field and the row stays in edit.
    EXPECT_EQ(form->lstTermList->SelCount(), 0);
    EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
    EXPECT_EQ(form->focusWidget(), form->edtTermName);
    EXPECT_EQ(TerminalsState(), db::TDataSetState::dsEdit);
}

TEST_F(PagesTest, TerminalsPageEnablingFollowsTheTableAndSelection) {
    CreateForm(pgTerminals, "North");
    // The location list chooses the location whose terminals the page shows.
    ASSERT_EQ(form->clstLocName->ItemCount(), 3);
    EXPECT_EQ(form->clstLocName->Caption(form->clstLocName->ItemIndex()), "North");
    // Index 1 is South, whose only terminal is 05.
    form->clstLocName->SetItemIndex(1);
    form->clstLocName->OnClick();
    EXPECT_EQ(TermLines(), std::vector<std::string>{"05      Clock"});
    form->clstLocName->SetItemIndex(0);
    form->clstLocName->OnClick();
    Idle();
    // Browsing with a terminal current: New and Edit are on, Save and the terminal fields off.
    EXPECT_TRUE(form->btnNew->isEnabled());
    EXPECT_TRUE(form->btnEdit->isEnabled());
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->grpTerminal->isEnabled());
    EXPECT_FALSE(form->btnAdvanced->isEnabled());  // nothing selected
    form->lstTermList->SetSelected(0, true);
    Idle();
    EXPECT_TRUE(form->btnAdvanced->isEnabled());
    EXPECT_TRUE(form->btnMapDwn->isEnabled());
    EXPECT_TRUE(form->btnSetTime->isEnabled());
    // In edit the record commands swap over, Set Time goes off and the location panel can no
    // longer change location.
    form->OnEditClick();
    Idle();
    EXPECT_TRUE(form->grpTerminal->isEnabled());
    EXPECT_TRUE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->btnSetTime->isEnabled());
    EXPECT_FALSE(form->pnlLocation->isEnabled());
    ui::SaveScreenshot(*form, "vm4400_terminals_editing");
    // Cancel first, since the location panel is disabled while editing.
    form->OnCancelClick();
    GoTo("South");  // Kronos: no map buttons, no Advanced Setup
    form->lstTermList->SetSelected(0, true);
    Idle();
    EXPECT_FALSE(form->btnMapDwn->isEnabled());
    EXPECT_FALSE(form->btnAdvanced->isEnabled());
    EXPECT_TRUE(form->btnSetTime->isEnabled());
}

TEST_F(PagesTest, AdvancedSetupShowsTheDialogOfTheType) {
    CreateForm(pgTerminals, "West");  // Kronos System 400: no dialog
    form->btnAdvancedClick();
    // No modal at all opens for West.
    EXPECT_TRUE(responder.Modals().empty());
    GoTo("North");
    form->lstTermList->SetSelected(0, true);
    // The advanced dialog needs a selected terminal; answering Cancel ends the command there.
    responder.AnswerModal("TfrmRsiAdvSetup", ui::mrCancel);
    form->btnAdvancedClick();
    ASSERT_EQ(responder.Modals().size(), 1u);  // Cancel: no communications dialog
    EXPECT_EQ(responder.Modals()[0].ClassName, "TfrmRsiAdvSetup");
}

TEST_F(PagesTest, SetTimeAnsweredOkWritesTheDaylightSavingSettings) {
    CreateForm(pgTerminals, "South");
    // Loads South, the current location row, as the dialog would be given it.
    TLocation location;
    location.Load(Tdm::Instance()->tblLocations);
    // What the dialog sets on the location it is given.
    location.SetDstEnabled(true);
    location.SetDstStartDate(46100);
    location.SetKronosDstAhead(false);
    responder.AnswerModal("TfrmSetTime", ui::mrCancel);
    // Cancel leaves the stored DST flag untouched.
    EXPECT_EQ(form->RunSetTimeDialog(location), ui::mrCancel);
    EXPECT_EQ(Stored("BIO_SYS_CONFIG", " 0 - LOC_ID", 2, "DST"), "False");
    responder.AnswerModal("TfrmSetTime", ui::mrOk);
    // Ok writes the location's daylight-saving settings to South's BIO_SYS_CONFIG row, LOC_ID 2.
    EXPECT_EQ(form->RunSetTimeDialog(location), ui::mrOk);
    EXPECT_EQ(Stored("BIO_SYS_CONFIG", " 0 - LOC_ID", 2, "DST"), "True");
    EXPECT_EQ(Stored("BIO_SYS_CONFIG", " 0 - LOC_ID", 2, "KRONOS_DST_AHEAD"), "False");
}

// --- the settings editor's start ---

class HandStartTest : public PagesTest {
protected:
    // The programs' home moved into a folder whose path holds blanks.
    void MoveHome(bool withEditor) {
        const std::filesystem::path oldHome =
            win::MapPath(win::GetPrivateProfileString("Time & Attendance", "DataDirectory2", "", 260, "ODBC.INI"));
        home = std::filesystem::path(root.Path()) / "Program Files" / "Hor alis";
        std::filesystem::create_directories(home);
        if (withEditor)
            std::filesystem::create_symlink(std::filesystem::canonical(oldHome / "vm5500"), home / "vm4401");
        // Points DataDirectory2 at the new home, which is where the next form looks for the
        // editor, as the two tests below show.
        win::WritePrivateProfileString("Time & Attendance", "DataDirectory2", home.string().c_str(), "ODBC.INI");
    }
    std::filesystem::path home;
};

TEST_F(HandStartTest, MissingEditorGivesFileNotFound) {
    // Without the link, the new home holds no vm4401.
    MoveHome(false);
    CreateForm(pgTerminals);
    responder.ExpectBox(ui::mrOk).WithText("The specified file was not found.").WithType(ui::mtError);
    form->OnHandClick();
}

TEST_F(HandStartTest, EditorStartsWithPFromAFolderWithBlanks) {
    MoveHome(true);
    CreateForm(pgTerminals);
    form->OnHandClick();  // not waited for: the run log shows the start once the child has ended
    // Waits up to 20 seconds for the run log's first line to appear.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string line;
    while (line.empty() && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(standins::RunLogPath());
        std::getline(in, line);
        if (line.empty()) std::this_thread::yield();
    }
    // Keeps the text up to the second tab, e.g. "vm4401\tP\t..." gives "vm4401\tP", the program
    // name and its P argument; a line without a second tab is kept whole.
    EXPECT_EQ(line.substr(0, line.find('\t', line.find('\t') + 1)), "vm4401\tP");
}

// --- Locations page ---

TEST_F(PagesTest, ConnectTypesFollowTheTerminalType) {
    // Location 6, of type 5.
    AddLocation(6, "Old Reader", 5);
    CreateForm(pgLocations, "North");
    auto captions = [&] { return form->rgpConnectType->Items().join(",").toStdString(); };
    // North's type 7 offers all four connect types; each & marks a caption's access key.
    EXPECT_EQ(captions(), "&Direct,&Modem,&Non-Hayes,Net&work");
    GoTo("West");
    // West's type offers only Direct and Modem.
    EXPECT_EQ(captions(), "&Direct,&Modem");
    GoTo("Old Reader");  // a type the box lists too, with its three connect types
    EXPECT_EQ(form->cbxTermType->Text(), "RSI Hand Punch 2000");
    EXPECT_EQ(captions(), "&Direct,&Modem,&Non-Hayes");
    GoTo("South");
    EXPECT_EQ(form->cbxTermType->Text(), "Kronos 45/55 Series");
    // Choosing another type stores its number and rebuilds the connect types.
    form->OnEditClick();
    const int cmi = form->cbxTermType->IndexOf("CMI 1600 Series");
    form->cbxTermType->setCurrentIndex(cmi);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
    // pick would send it.
    emit form->cbxTermType->activated(cmi);
    // CMI 1600 is stored as type 4 and offers two connect types.
    EXPECT_EQ(Tdm::Instance()->tblLocations.FieldByName("TERM_TYPE")->AsInteger(), 4);
    EXPECT_EQ(captions(), "&Direct,&Modem");
    form->cbxTermType->setCurrentIndex(form->cbxTermType->IndexOf("RSI Hand Punch 4000"));
    emit form->cbxTermType->activated(form->cbxTermType->IndexOf("RSI Hand Punch 4000"));
    EXPECT_EQ(captions(), "&Direct,&Modem,&Non-Hayes,Net&work");
    // Cancel discards the type change.
    form->OnCancelClick();
}

TEST_F(PagesTest, PhoneIsCheckedOnModemAndNonHayesOnly) {
    CreateForm(pgLocations, "North");
    form->OnEditClick();
    // Modem enables the phone field and disables the address fields.
    ChooseConnectType(1);  // Modem
    EXPECT_TRUE(form->edtPhone->isEnabled());
    EXPECT_FALSE(form->edtIp1->isEnabled());
    Type(form->edtPhone, "");
    responder.ExpectBox(ui::mrOk).WithText("Telephone number required.").WithType(ui::mtWarning);
    form->OnSaveClick();
    EXPECT_EQ(LocationsState(), db::TDataSetState::dsEdit);
    Type(form->edtPhone, "555-CALL");
    // A phone with letters raises a question; No keeps the row in edit with focus on the phone.
    responder.ExpectBox(ui::mrNo)
        .WithText("The phone number contains letters.\nAre you sure the phone number is correct?")
        .WithButtons({ui::mrYes, ui::mrNo});
    form->OnSaveClick();
    EXPECT_EQ(LocationsState(), db::TDataSetState::dsEdit);
    EXPECT_EQ(form->focusWidget(), form->edtPhone);
    ChooseConnectType(2);  // Non-Hayes asks too
    // Yes accepts the letters and saves; Non-Hayes is stored as connect type 2.
    responder.ExpectBox(ui::mrYes).WithText(
        "The phone number contains letters.\nAre you sure the phone number is correct?");
    form->OnSaveClick();
    EXPECT_EQ(LocationsState(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Stored("BIO_SYS_CONFIG", " 0 - LOC_ID", 1, "CONNECTTYPE"), "2");
    // Direct and Network: no check.
    for (int button : {0, 3}) {
        form->OnEditClick();
        ChooseConnectType(button);
        form->OnSaveClick();
        EXPECT_EQ(LocationsState(), db::TDataSetState::dsBrowse) << button;
    }
    // An empty name.
    form->OnEditClick();
    // An empty location name is refused and focus goes to the name.
    Type(form->edtLocation, "");
    responder.ExpectBox(ui::mrOk).WithText("Location name required.");
    form->OnSaveClick();
    EXPECT_EQ(form->focusWidget(), form->edtLocation);
    form->OnCancelClick();
}

TEST_F(PagesTest, AddressFieldsMoveOnAfterThreeDigitsAndRefuse256) {
    // North already has an address, shown split over the four fields.
    Table("BIO_IP_INFO").Integer("LOC_ID", 1).Text("IP_ADDRESS", "192.168.1.20").Integer("IP_PORT", 3001).Post();
    CreateForm(pgLocations, "North");
    EXPECT_EQ(form->edtIp2->Text().trimmed(), "168");
    form->OnEditClick();
    ChooseConnectType(3);
    Type(form->edtIp1, "10");
    EXPECT_EQ(form->focusWidget(), form->edtIp1);
    // The third digit moves focus to the next field.
    QTest::keyClicks(form->edtIp1, "1");  // the third digit moves on
    EXPECT_EQ(form->focusWidget(), form->edtIp2);
    QTest::keyClick(form->edtIp2, Qt::Key_Home);  // not a digit: changes nothing
    QTest::keyClicks(form->edtIp2, "1");          // "168" still three characters: only clears the flag
    EXPECT_EQ(form->focusWidget(), form->edtIp2);
    QTest::keyClicks(form->edtIp2, "7");  // the one after moves on
    EXPECT_EQ(form->focusWidget(), form->edtIp3);
    // 256 moves on too, and leaving the field refuses it; the focus comes back.
    responder.ExpectBox(ui::mrOk).WithText("Please enter a number from 0 to 255.").WithType(ui::mtWarning);
    Type(form->edtIp3, "256");
    EXPECT_EQ(form->focusWidget(), form->edtIp3);
    Type(form->edtIp3, "1");
    form->OnSaveClick();
    ASSERT_EQ(LocationsState(), db::TDataSetState::dsBrowse);
    // The first two fields as typed, the third replaced by 1, the fourth unchanged, and the port
    // kept.
    EXPECT_EQ(Stored("BIO_IP_INFO", " 0 - LOC_ID", 1, "IP_ADDRESS"), "101.178.1.20");
    EXPECT_EQ(Stored("BIO_IP_INFO", " 0 - LOC_ID", 1, "IP_PORT"), "3001");
}

TEST_F(PagesTest, ModemNamesInFileOrderAndAChangeSetsNewModem) {
    comm::TModemDatabase modems;
    // Written in an order that is not alphabetical, so a sorted list would show them differently.
    for (const char* name : {"Zoom 56K", "Hayes Accura", "US Robotics"}) {
        comm::TModemData data;
        data.Name = name;
        modems.WriteModem(data);
    }
    CreateForm(pgLocations, "West");
    // After the installation's own entries, in the order written (not sorted).
    const int n = form->cbxModemName->Count();
    ASSERT_GE(n, 3);
    // The last three entries follow the order written.
    EXPECT_EQ(form->cbxModemName->Items(n - 3), "Zoom 56K");
    EXPECT_EQ(form->cbxModemName->Items(n - 2), "Hayes Accura");
    EXPECT_EQ(form->cbxModemName->Items(n - 1), "US Robotics");
    form->OnEditClick();
    ChooseConnectType(1);
    form->cbxModemName->setCurrentIndex(n - 2);
    // Picking a modem marks NewModem on the row.
    emit form->cbxModemName->activated(n - 2);
    EXPECT_TRUE(Tdm::Instance()->tblLocations.FieldByName("NewModem")->AsBoolean());
    // A phone is needed, since Modem is the connect type.
    Type(form->edtPhone, "5550100");
    form->OnSaveClick();
    // West is LOC_ID 3.
    EXPECT_EQ(Stored("BIO_SYS_CONFIG", " 0 - LOC_ID", 3, "MODEMNAME"), "Hayes Accura");
    EXPECT_EQ(Stored("BIO_SYS_CONFIG", " 0 - LOC_ID", 3, "NewModem"), "True");
}

// Another program on the installation: its output line and exit code.
std::pair<std::string, int> RunChild(const QStringList& arguments) {
    // POLLER_DB_CHILD is the child program's path; its output is trimmed before it is compared.
    QProcess child;
    child.start(POLLER_DB_CHILD, arguments);
    // Waits up to 60 seconds; the exit code is read whatever happened.
    child.waitForFinished(60000);
    return {QString::fromUtf8(child.readAllStandardOutput()).trimmed().toStdString(), child.exitCode()};
}

TEST_F(PagesTest, EditHoldsATransactionThatCancelRollsBackAndSaveCommits) {
    CreateForm(pgLocations, "South");
    form->OnEditClick();
    // Edit opens a database transaction and holds it until Save or Cancel.
    EXPECT_TRUE(Tdm::Instance()->dbsTandA.InTransaction());
    Type(form->edtLocation, "South Yard");
    form->edtLocation->UpdateRecord();
    // Post then Edit: the new name is written inside the transaction while the row stays in edit
    // for the Cancel below.
    Tdm::Instance()->tblLocations.Post();  // written inside the transaction, not yet committed
    Tdm::Instance()->tblLocations.Edit();
    // The child still reads South: the uncommitted write is not visible outside.
    EXPECT_EQ(RunChild({"read-location", "2"}), std::make_pair(std::string("South"), 0));
    // Cancel rolls the posted name back and ends the transaction.
    form->OnCancelClick();
    EXPECT_FALSE(Tdm::Instance()->dbsTandA.InTransaction());
    EXPECT_EQ(RunChild({"read-location", "2"}), std::make_pair(std::string("South"), 0));

    form->OnNewClick();
    ASSERT_EQ(LocationsState(), db::TDataSetState::dsInsert);
    EXPECT_TRUE(Tdm::Instance()->dbsTandA.InTransaction());
    Type(form->edtLocation, "East");
    ChooseConnectType(3);
    Type(form->edtIp1, "10");
    form->OnSaveClick();
    ASSERT_EQ(LocationsState(), db::TDataSetState::dsBrowse);
    EXPECT_FALSE(Tdm::Instance()->dbsTandA.InTransaction());
    const int locId = Tdm::Instance()->tblLocations.FieldByName("LOC_ID")->AsInteger();
    EXPECT_EQ(Stored("BIO_SYS_CONFIG", " 0 - LOC_ID", locId, "LOCATION"), "East");
    EXPECT_EQ(Stored("BIO_IP_INFO", " 0 - LOC_ID", locId, "IP_ADDRESS"), "10.0.0.0");
    EXPECT_EQ(Stored("BIO_IP_INFO", " 0 - LOC_ID", locId, "IP_PORT"), "3001");
    // Once the row is committed, the child reads the new name.
    EXPECT_EQ(RunChild({"read-location", QString::number(locId)}), std::make_pair(std::string("East"), 0));

    // A name in use: its own text, the row stays in edit and the transaction open.
    form->OnEditClick();
    Type(form->edtLocation, "North");
    responder.ExpectBox(ui::mrOk).WithText("Location name must be unique").WithType(ui::mtWarning);
    form->OnSaveClick();
    EXPECT_EQ(LocationsState(), db::TDataSetState::dsEdit);
    // The transaction stays open while the clash is unresolved.
    EXPECT_TRUE(Tdm::Instance()->dbsTandA.InTransaction());
    responder.ExpectBox(ui::mrNo).WithText(kSaveQuestion);
    // Leaving with No rolls back and ends the transaction; the stored name stays East.
    EXPECT_TRUE(form->ConfirmLeaveLocation());
    EXPECT_FALSE(Tdm::Instance()->dbsTandA.InTransaction());
    EXPECT_EQ(Stored("BIO_SYS_CONFIG", " 0 - LOC_ID", locId, "LOCATION"), "East");
}

// The location's edit holds its transaction while the user types: another program's write to the locations
// waits for the engine's busy time-out and then fails.
TEST_F(PagesTest, AnotherProgramsWriteFailsWhileALocationIsEdited) {
    // West, LOC_ID 3, is edited while the child writes to North, LOC_ID 1.
    CreateForm(pgLocations, "West");
    form->OnEditClick();
    Type(form->edtLocation, "West Gate");
    form->edtLocation->UpdateRecord();
    Tdm::Instance()->tblLocations.Post();
    Tdm::Instance()->tblLocations.Edit();
    // The write fails with exit code 1 and the engine status in its output, though it targets a
    // different row from the one being edited.
    const auto [output, exitCode] = RunChild({"rename-location", "1", "Elsewhere"});
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(output.find("Btrieve Status 85"), std::string::npos) << output;
    form->OnCancelClick();
    // After Cancel, North still reads as North.
    EXPECT_EQ(RunChild({"read-location", "1"}), std::make_pair(std::string("North"), 0));
}

TEST_F(PagesTest, LocationWithATerminalIsNotDeleted) {
    CreateForm(pgLocations, "South");
    // South still has terminal 05, so its delete is refused and all three rows stay.
    responder.ExpectBox(ui::mrOk).WithText(
        "Location: South\nThis location has terminal assignments. You must first delete\nall terminal assignments "
        "before the location can be deleted");
    form->OnDeleteClick();
    EXPECT_EQ(Rows("BIO_SYS_CONFIG"), 3);
    // West gets an address row, which must be removed along with the location.
    Table("BIO_IP_INFO").Integer("LOC_ID", 3).Text("IP_ADDRESS", "1.2.3.4").Integer("IP_PORT", 3001).Post();
    Commit();
    GoTo("West");
    responder.ExpectBox(ui::mrYes).WithText("Location: West\nAre you sure you want to delete this record?");
    form->OnDeleteClick();
    EXPECT_EQ(Rows("BIO_SYS_CONFIG"), 2);
    // Deleting West removed its BIO_IP_INFO row too, leaving none.
    EXPECT_EQ(Rows("BIO_IP_INFO"), 0);
}

TEST_F(PagesTest, LocationsEnablingAndVisibilityByType) {
    CreateForm(pgLocations, "North");
    // North's type: address group shown, modem name hidden, speaker shown.
    EXPECT_TRUE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->pnlLocName->isEnabled());
    EXPECT_FALSE(form->grpEthernet->isHidden());
    EXPECT_TRUE(form->cbxModemName->isHidden());
    EXPECT_FALSE(form->grpSpeaker->isHidden());
    ui::SaveScreenshot(*form, "vm4400_locations_browsing");
    form->OnEditClick();
    Idle();
    EXPECT_TRUE(form->pnlLocName->isEnabled());
    EXPECT_TRUE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->btnNew->isEnabled());
    // Editing disables the navigator as well as New.
    EXPECT_FALSE(form->navFirst->isEnabled());
    ChooseConnectType(2);  // Non-Hayes hides the speaker
    Idle();
    EXPECT_TRUE(form->grpSpeaker->isHidden());
    form->OnCancelClick();
    GoTo("South");
    // South's Kronos type hides the address group and the speaker and shows the modem name.
    EXPECT_TRUE(form->grpEthernet->isHidden());
    EXPECT_FALSE(form->cbxModemName->isHidden());
    EXPECT_TRUE(form->grpSpeaker->isHidden());
    ui::SaveScreenshot(*form, "vm4400_locations_kronos");
    // A read-only user.
    form->AppActivate();
    {
        db::TtbTable rights;
        rights.SetDatabaseName("Time & Attendance");
        rights.SetTableName("ACCESS_LEVEL");
        rights.Open();
        rights.First();
        rights.Edit();
        // The first access level row gets LevelRed 1.
        rights.FieldByName("LevelRed")->SetAsInteger(1);
        rights.Post();
    }
    // It is after this second activation that New and Edit are off, while the navigator stays
    // usable.
    form->AppActivate();
    Idle();
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->btnEdit->isEnabled());
    EXPECT_TRUE(form->navFirst->isEnabled());
}

// --- record commands ---

TEST_F(PagesTest, RecordCommandsDoNothingOnThePollingAndDownloadPages) {
    // The same checks on each page, with a new form opened per pass.
    for (int page : {pgPolling, pgDownload}) {
        CreateForm(page);
        form->OnNewClick();
        form->OnEditClick();
        form->OnDeleteClick();
        // Neither table has left browsing, and no row was added or removed.
        EXPECT_EQ(TerminalsState(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(LocationsState(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(Rows("BIO_SYS_CONFIG"), 3);
        EXPECT_EQ(Rows("BIO_TERMINAL"), 4);
        form->mniCutClick();  // no clipboard commands there either
        // The form is dropped so the next pass opens a new one.
        form.reset();
        dm.reset();
    }
}

TEST_F(PagesTest, BrowseCommandsMoveThePagesTable) {
    CreateForm(pgLocations, "North");
    // Locations run in the order added: North, South, West.
    form->mniEditLastClick();
    EXPECT_EQ(form->edtLocation->Text().trimmed(), "West");
    form->mniEditPriorClick();
    EXPECT_EQ(form->edtLocation->Text().trimmed(), "South");
    form->mniEditFirstClick();
    EXPECT_EQ(form->edtLocation->Text().trimmed(), "North");
}

// --- demo data ---

class DemoPagesTest : public Vm4400DemoTest {
protected:
    // A click on the location in the Terminals page's location list, then the idle update.
    void ChooseLocation(const std::string& name) {
        // Searches the captions for the name; with no match the test is marked failed and carries
        // on.
        for (int row = 0; row < form->clstLocName->ItemCount(); ++row)
            if (form->clstLocName->Caption(row).toStdString() == name) {
                form->clstLocName->SetItemIndex(row);
                form->clstLocName->OnClick();
                Idle();
                return;
            }
        ADD_FAILURE() << "no location " << name;
    }
    // A click on a line of the terminal list: the line alone is selected and has the focus.
    void ClickTerminal(int line) {
        // Cleared first, so only the clicked line is selected afterwards.
        form->lstTermList->clearSelection();
        form->lstTermList->SetItemIndex(line);
        form->lstTermList->SetSelected(line, true);
        form->lstTermList->OnClick();
        Idle();
    }
    std::vector<std::string> TermLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < form->lstTermList->Count(); ++i) lines.push_back(form->lstTermList->Items(i).toStdString());
        return lines;
    }
    // Scans every row for the LOC_ID, since no index is set; returns "<missing>" when none
    // matches.
    static std::string StoredLocation(int locId) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName("BIO_SYS_CONFIG");
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("LOC_ID")->AsInteger() == locId) return t.FieldByName("LOCATION")->AsString();
        return "<missing>";
    }
};

// A first start opens on the Locations page: it shows the current location, the navigator moves through the
// locations, and Edit and Save change the row shown. On the Terminals page a location chosen shows its
// terminals at once; a click shows the terminal's fields; the commands enabled follow the chosen location's
// type and act only on a terminal shown selected.
TEST_F(DemoPagesTest, LocationsAndTerminalsPagesShowAndFollowTheCurrentRows) {
    OpenDemoForm(pgLocations);
    struct Shown {
        const char* location;
        const char* timeZone;
        const char* port;
        const char* type;
    };
    // Location name, time zone, port and terminal type, as the page shows them.
    const auto shown = [this] {
        return std::vector<std::string>{form->edtLocation->Text().trimmed().toStdString(),
                                        form->cbxTimeZone->Text().toStdString(), form->cbxComPort->Text().toStdString(),
                                        form->cbxTermType->Text().toStdString()};
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"MAIN PLANT", "0:00", "Com 1", "RSI Hand Punch 4000"}));
    // Each navNext press should show the next of these in turn.
    for (const Shown& next : {Shown{"WAREHOUSE", "0:00", "Com 1", "RSI Hand Punch 4000"},
                              Shown{"TIME CLOCKS", "0:00", "Com 2", "Kronos 45/55 Series"},
                              Shown{"OFFICE", "0:00", "Com 3", "CMI 1600 Series"}}) {
        form->navNext->click();
        Idle();
        EXPECT_EQ(shown(), (std::vector<std::string>{next.location, next.timeZone, next.port, next.type}));
    }
    ui::SaveScreenshot(*form, "vm4400_locations_demo_office");
    // Back from OFFICE to TIME CLOCKS.
    form->navPrior->click();
    Idle();
    form->btnEdit->click();
    Idle();
    ASSERT_TRUE(form->edtLocation->isEnabled());
    form->edtLocation->setFocus();
    QTest::keyClick(form->edtLocation, Qt::Key_End);
    QTest::keyClicks(form->edtLocation, " 2");
    form->btnSave->click();
    Idle();
    // No box at all: the save raised no warning or question.
    EXPECT_TRUE(responder.Boxes().empty());
    EXPECT_EQ(Tdm::Instance()->tblLocations.State(), db::TDataSetState::dsBrowse);
    // TIME CLOCKS is LOC_ID 3 in the demo data.
    EXPECT_EQ(StoredLocation(3), "TIME CLOCKS 2");

    // Switches pages as a user would.
    form->nbk->SelectPageByUser(pgTerminals);
    Idle();
    ChooseLocation("MAIN PLANT");
    EXPECT_EQ(TermLines(), (std::vector<std::string>{"01      FRONT DOOR", "02      SHIPPING"}));
    ClickTerminal(1);
    EXPECT_EQ(form->edtTermAddr->Text().trimmed(), "02");
    EXPECT_EQ(form->edtTermName->Text().trimmed(), "SHIPPING");
    ClickTerminal(0);
    EXPECT_EQ(form->edtTermName->Text().trimmed(), "FRONT DOOR");
    EXPECT_TRUE(form->btnAdvanced->isEnabled());

    // Another location: its own terminals at once, none selected, so no command has a terminal to act on.
    ChooseLocation("WAREHOUSE");
    EXPECT_EQ(TermLines(), std::vector<std::string>{"01      DOCK"});
    // Changing location leaves nothing selected in the new list.
    EXPECT_EQ(form->lstTermList->SelCount(), 0);
    EXPECT_FALSE(form->btnAdvanced->isEnabled());
    EXPECT_FALSE(form->btnSetTime->isEnabled());
    ClickTerminal(0);
    EXPECT_EQ(form->edtTermName->Text().trimmed(), "DOCK");
    EXPECT_TRUE(form->btnAdvanced->isEnabled());

    // A Kronos clock has no advanced setup.
    ChooseLocation("TIME CLOCKS 2");  // renamed above
    EXPECT_EQ(TermLines(), std::vector<std::string>{"01      LOBBY CLOCK"});
    ClickTerminal(0);
    EXPECT_EQ(form->edtTermName->Text().trimmed(), "LOBBY CLOCK");
    // Set Time stays available for the Kronos clock once its line is clicked.
    EXPECT_TRUE(form->btnSetTime->isEnabled());
    EXPECT_FALSE(form->btnAdvanced->isEnabled());
    EXPECT_FALSE(form->btnMapDwn->isEnabled());
    ui::SaveScreenshot(*form, "vm4400_terminals_demo_clock");
}

TEST_F(DemoPagesTest, TerminalsAndLocationsPagesWithDemoData) {
    OpenDemoForm(pgTerminals);
    bool done = false;
    EXPECT_EQ(form->clstLocName->ItemCount(), 5);  // two plants, the clocks, the office and the gatehouse
    EXPECT_FALSE(form->lstTermList->Count() == 0);
    // A selected line, so the idle update enables the terminal commands before the screenshot.
    form->lstTermList->SetSelected(0, true);
    ui::Application().OnIdle(done);
    // The location column, its heading included, spans the list.
    EXPECT_EQ(form->clstLocName->ColumnWidth(0), form->clstLocName->viewport()->width());
    ui::SaveScreenshot(*form, "vm4400_terminals_demo");
    form->nbk->SelectPageByUser(pgLocations);
    ui::Application().OnIdle(done);
    ui::SaveScreenshot(*form, "vm4400_locations_demo");
    form->OnEditClick();
    ui::Application().OnIdle(done);
    ui::SaveScreenshot(*form, "vm4400_locations_editing");
    // Cancel ends the edit so the form closes while browsing.
    form->OnCancelClick();
}

}  // namespace
}  // namespace poller::testing
