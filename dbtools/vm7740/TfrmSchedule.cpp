#include "dbtools/vm7740/TfrmSchedule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/vm7740/ScheduleTimes.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"
#include "platform/win/IniFile.h"
#include "shared/TFolderDialog.h"

namespace vm7740 {

namespace {

constexpr const char* kNameField = "Schedule Name";
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

void Configure(db::TtbTable& table) {
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("Backup_Schedule");
    table.SetIndexName(" 0 - Schedule Name");
}

ui::TDBCheckBox* FlagBox(const QString& caption, db::TDataSource* source, const char* field, QWidget* parent) {
    auto* box = new ui::TDBCheckBox(caption, parent);
    box->SetValueChecked("1");
    box->SetValueUnchecked("0");
    box->SetDataSource(source);
    box->SetDataField(field);
    return box;
}

}  // namespace

TfrmSchedule::TfrmSchedule(QWidget* owner) : ui::TForm(owner) {
    SetCaption("Schedule Backup");
    SetBorderStyle(ui::bsDialog);
    tblSchedule = std::make_unique<db::TtbTable>();
    Configure(*tblSchedule);
    tblSchedule->SetReadOnly(true);
    tblSchedule->AfterScroll = [this](db::TtbTable&) { tblScheduleAfterScroll(); };
    tblSchedule->BeforePost = [this](db::TtbTable&) { tblScheduleBeforePost(); };
    dsSchedule = std::make_unique<db::TDataSource>();
    dsSchedule->SetDataSet(tblSchedule.get());

    cmbSchedule = new ui::ComboBox(this, ui::ComboStyle::DropDown);
    cmbSchedule->setMinimumWidth(220);
    txtScheduleName = new ui::PictureEdit(QString(25, QChar('X')), this);
    txtScheduleName->setMinimumWidth(220);
    txtScheduleName->setVisible(false);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Schedule:"), this));
    nameRow->addWidget(cmbSchedule, 1);
    nameRow->addWidget(txtScheduleName, 1);

    auto* options = new QGroupBox(QStringLiteral("Schedule Options:"), this);
    txtTime1 = new ui::PictureEdit(QStringLiteral("hh:mm"), options);
    txtTime2 = new ui::PictureEdit(QStringLiteral("hh:mm"), options);
    for (ui::PictureEdit* time : {txtTime1, txtTime2}) time->setFixedWidth(70);
    chkTime1Active = FlagBox(QString(), dsSchedule.get(), "Time1Active", options);
    chkTime2Active = FlagBox(QString(), dsSchedule.get(), "Time2Active", options);
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(QStringLiteral("Backup Time 1:"), options), 0, 0);
    grid->addWidget(txtTime1, 0, 1);
    grid->addWidget(chkTime1Active, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Backup Time 2:"), options), 1, 0);
    grid->addWidget(txtTime2, 1, 1);
    grid->addWidget(chkTime2Active, 1, 2);
    for (int d = 0; d < 7; ++d) {
        chkDays[d] = FlagBox(QString::fromUtf8(kDays[d]), dsSchedule.get(), kDays[d], options);
        grid->addWidget(chkDays[d], d / 4, 4 + d % 4);
    }
    // A gap keeps the time's own check box apart from the weekdays.
    grid->setColumnMinimumWidth(3, 24);
    grid->setColumnStretch(8, 1);

    auto* settings = new QGroupBox(QStringLiteral("Settings:"), this);
    txtBackupLocation = new QLineEdit(settings);
    btnBrowse = new QPushButton(QStringLiteral("..."), settings);
    btnBrowse->setFixedWidth(32);
    auto* settingsLayout = new QGridLayout(settings);
    settingsLayout->addWidget(new QLabel(QStringLiteral("Location of scheduled backup:"), settings), 0, 0, 1, 2);
    settingsLayout->addWidget(txtBackupLocation, 1, 0);
    settingsLayout->addWidget(btnBrowse, 1, 1);

    btnAdd = new QPushButton(QStringLiteral("&Add       "), this);
    btnEdit = new QPushButton(QStringLiteral("&Edit       "), this);
    btnDelete = new QPushButton(QStringLiteral("&Delete   "), this);
    btnUpdate = new QPushButton(QStringLiteral("&Update"), this);
    btnClose = new QPushButton(QStringLiteral("&Close   "), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnUpdate, btnClose}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(options);
    layout->addWidget(settings);
    layout->addLayout(buttons);
    resize(560, 280);

    dlgFolder = new shared::TFolderDialog(this);

    cmbSchedule->OnChange = [this] { cmbScheduleChange(); };
    ui::Connect(btnAdd, &QPushButton::clicked, this, &TfrmSchedule::btnAddClick);
    ui::Connect(btnEdit, &QPushButton::clicked, this, &TfrmSchedule::btnEditClick);
    ui::Connect(btnDelete, &QPushButton::clicked, this, &TfrmSchedule::btnDeleteClick);
    ui::Connect(btnUpdate, &QPushButton::clicked, this, &TfrmSchedule::btnUpdateClick);
    ui::Connect(btnBrowse, &QPushButton::clicked, this, &TfrmSchedule::btnBrowseClick);
    ui::Connect(btnClose, &QPushButton::clicked, this, &TfrmSchedule::btnCloseClick);
}

TfrmSchedule::~TfrmSchedule() {
    dsSchedule->SetDataSet(nullptr);
    tblSchedule->Close();
}

bool TfrmSchedule::Editing() const {
    const db::TDataSetState state = tblSchedule->State();
    return state == db::TDataSetState::dsInsert || state == db::TDataSetState::dsEdit;
}

std::string TfrmSchedule::CurrentName() const {
    if (!tblSchedule->Active() || tblSchedule->IsEmpty()) return std::string();
    return rtl::TrimRight(tblSchedule->FieldByName(kNameField)->AsString());
}

void TfrmSchedule::Reopen(bool writable) {
    tblSchedule->Close();
    tblSchedule->SetReadOnly(!writable);
    tblSchedule->Open();
}

void TfrmSchedule::FillNames() {
    cmbSchedule->blockSignals(true);
    cmbSchedule->Clear();
    db::TtbTable names;
    Configure(names);
    names.SetReadOnly(true);
    names.Open();
    for (names.First(); !names.Eof(); names.Next())
        cmbSchedule->AddItem(QString::fromStdString(rtl::TrimRight(names.FieldByName(kNameField)->AsString())));
    names.Close();
    cmbSchedule->blockSignals(false);
}

void TfrmSchedule::ShowBrowsing() {
    cmbSchedule->setVisible(true);
    txtScheduleName->setVisible(false);
    btnAdd->setEnabled(true);
    btnEdit->setEnabled(true);
    btnDelete->setEnabled(true);
    btnUpdate->setEnabled(false);
}

void TfrmSchedule::FormShow() { shownOnce_ = false; }

void TfrmSchedule::FormActivate() {
    // Once per showing: the form is activated again whenever a box over it closes, and that must not undo
    // an add or edit in progress.
    if (shownOnce_) return;
    shownOnce_ = true;
    Reopen(false);
    FillNames();
    cmbSchedule->blockSignals(true);
    cmbSchedule->SetItemIndex(cmbSchedule->Count() > 0 ? 0 : -1);
    cmbSchedule->blockSignals(false);
    ShowBrowsing();
    txtBackupLocation->setText(
        QString::fromStdString(win::TIniFile("HORALIS.INI").ReadString("Scheduled Backup", "BackupLocation", "")));
}

void TfrmSchedule::tblScheduleAfterScroll() {
    if (tblSchedule->IsEmpty() && tblSchedule->State() != db::TDataSetState::dsInsert) {
        txtTime1->Clear();
        txtTime2->Clear();
        return;
    }
    txtTime1->SetValue(QString::fromStdString(MinutesToHHMM(tblSchedule->FieldByName("Time1")->AsInteger())));
    txtTime2->SetValue(QString::fromStdString(MinutesToHHMM(tblSchedule->FieldByName("Time2")->AsInteger())));
}

void TfrmSchedule::tblScheduleBeforePost() {
    tblSchedule->FieldByName("Time1")->SetAsInteger(HHMMToMinutes(txtTime1->Text().toStdString()));
    tblSchedule->FieldByName("Time2")->SetAsInteger(HHMMToMinutes(txtTime2->Text().toStdString()));
}

void TfrmSchedule::cmbScheduleChange() {
    if (tblSchedule->State() != db::TDataSetState::dsBrowse) return;
    tblSchedule->FindNearest({db::Variant(cmbSchedule->Text().toStdString())});
}

void TfrmSchedule::btnAddClick() {
    cmbSchedule->setVisible(false);
    txtScheduleName->Clear();
    txtScheduleName->setCursorPosition(0);
    txtScheduleName->setReadOnly(false);
    txtScheduleName->setVisible(true);
    btnAdd->setEnabled(false);
    btnEdit->setEnabled(false);
    btnDelete->setEnabled(false);
    Reopen(true);
    tblSchedule->Append();
    btnUpdate->setEnabled(true);
    txtScheduleName->setFocus();
}

void TfrmSchedule::btnEditClick() {
    const std::string name = cmbSchedule->Text().toStdString();
    if (name.empty()) return;
    cmbSchedule->setVisible(false);
    txtScheduleName->setReadOnly(true);
    txtScheduleName->setVisible(true);
    btnAdd->setEnabled(false);
    Reopen(true);
    tblSchedule->FindNearest({db::Variant(name)});
    if (CurrentName() != name) {
        ui::ShowMessage("Invalid schedule");
        tblSchedule->First();
    }
    // The name field shows the row being edited, so that Update stores back the name it had.
    const QString current = QString::fromStdString(CurrentName());
    cmbSchedule->SetText(current);
    txtScheduleName->SetText(current);
    tblSchedule->Edit();
    btnEdit->setEnabled(false);
    btnDelete->setEnabled(false);
    btnUpdate->setEnabled(true);
}

void TfrmSchedule::btnUpdateClick() {
    const std::string name = rtl::TrimRight(txtScheduleName->Text().toStdString());
    if (tblSchedule->State() == db::TDataSetState::dsInsert &&
        cmbSchedule->IndexOf(QString::fromStdString(name)) >= 0) {
        ui::Application().Beep();
        ui::ShowMessage("ERROR: You cannot have two schedules with the same name!");
        return;
    }
    if (Editing()) {
        tblSchedule->FieldByName(kNameField)->SetAsString(name);
        tblSchedule->Post();
        cmbSchedule->setVisible(true);
        txtScheduleName->setVisible(false);
    }
    tblSchedule->Refresh();
    FillNames();
    Reopen(false);
    // Back on the schedule just stored.
    tblSchedule->FindNearest({db::Variant(name)});
    cmbSchedule->SetText(QString::fromStdString(CurrentName()));
    ShowBrowsing();
}

void TfrmSchedule::btnDeleteClick() {
    if (ui::MessageDlg("Are you sure you want to delete the current schedule?", ui::mtWarning, {ui::mbYes, ui::mbNo}) !=
        ui::mrYes)
        return;
    const std::string name = CurrentName();
    Reopen(true);
    tblSchedule->FindNearest({db::Variant(name)});
    if (CurrentName() != name || tblSchedule->IsEmpty()) {
        ui::ShowMessage("Invalid schedule");
        tblSchedule->First();
    } else {
        tblSchedule->Delete();
        tblSchedule->First();
    }
    Reopen(false);
    FillNames();
    cmbSchedule->blockSignals(true);
    cmbSchedule->SetText(QString::fromStdString(CurrentName()));
    cmbSchedule->blockSignals(false);
}

void TfrmSchedule::btnBrowseClick() {
    dlgFolder->SetDirectory(txtBackupLocation->text().toStdString());
    if (dlgFolder->Execute()) txtBackupLocation->setText(QString::fromStdString(dlgFolder->Directory()));
}

void TfrmSchedule::btnCloseClick() { Close(); }

void TfrmSchedule::FormCloseQuery(bool& canClose) {
    if (Editing()) {
        if (ui::MessageDlg("All edits to the current schedule will be lost.", ui::mtWarning, {ui::mbYes, ui::mbNo}) ==
            ui::mrYes) {
            tblSchedule->Cancel();
            tblSchedule->Close();
        } else {
            canClose = false;
        }
    } else {
        tblSchedule->Close();
    }
    // Kept also when the window stays open.
    win::TIniFile("HORALIS.INI")
        .WriteString("Scheduled Backup", "BackupLocation", txtBackupLocation->text().toStdString());
}

}  // namespace vm7740
