/*
 * Builds the Advanced Setup dialog and moves reader settings between its controls and a
 * TRsiSetupDataObj. On show, a location with exactly one selected terminal fills the controls from
 * that terminal's stored setup record and application name; otherwise the defaults are shown. OK
 * checks that no password is empty or repeated and that six numeric edits are in range, then
 * stores one record and one application name on every selected terminal. The up-down arrows step
 * the numeric edits within ranges_, which FormShow fills.
 */
#include "poller/dialogs/TfrmRsiAdvSetup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/UpDown.h"
#include "poller/dialogs/DialogRoutines.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/records/Utils.h"
#include "poller/rsi/HandPunchDefaults.h"
#include "poller/rsi/TRsiSetupDataObj.h"

namespace poller {

namespace {
// Pairs a pointer to one of the form's edit members with its inclusive bounds; btnOkClick resolves
// it against the open form with this->*edit.
struct TNumberCheck {
    QLineEdit* TfrmRsiAdvSetup::*edit;
    int low, high;
};
// The numbers in the order OK checks them.
const TNumberCheck kNumberChecks[] = {
    {&TfrmRsiAdvSetup::edtAuxTimeout, 0, 20000}, {&TfrmRsiAdvSetup::edtLockOpen, 0, 20000},
    {&TfrmRsiAdvSetup::edtDoorSwitch, 0, 20000}, {&TfrmRsiAdvSetup::edtAccessTries, 1, 250},
    {&TfrmRsiAdvSetup::edtIdLen, 1, 11},         {&TfrmRsiAdvSetup::edtThreshold, 30, 250},
};

// The group must already have a layout (each caller creates a QVBoxLayout on it first), because
// the box is added through group->layout().
QCheckBox* Check(const char* caption, const char* name, QGroupBox* group) {
    auto* box = new QCheckBox(caption, group);
    box->setObjectName(name);
    group->layout()->addWidget(box);
    return box;
}
}  // namespace

// The range is captured by reference so the bounds FormShow writes into ranges_ later take effect;
// ranges_ is a member, so the reference lives as long as the form. Before FormShow all bounds are
// {0, 0}.
ui::UpDown* TfrmRsiAdvSetup::Stepper(QLineEdit* edit, TStepRange& range, QWidget* parent) {
    auto* arrows = new ui::UpDown(parent);
    // The arrows step the number within the range; a text that is no number starts from the low end.
    arrows->OnClick = [edit, &range](bool up) {
        // Example with range {1, 11}: text "abc" reads as 1 and up gives 2; text "11" and up gives
        // 12, clamped to 11; text "0" in {30, 250} and down gives -1, raised to 30.
        int value = rtl::StrToIntDef(rtl::Trim(edit->text().toStdString()), range.low);
        value += up ? 1 : -1;
        if (value < range.low) value = range.low;
        if (value > range.high) value = range.high;
        edit->setText(QString::number(value));
    };
    return arrows;
}

TfrmRsiAdvSetup::TfrmRsiAdvSetup(std::string programDir, QWidget* owner)
    : TSetupForm(rkRsiAdvSetup, owner), programDir_(std::move(programDir)) {
    SetClassName("TfrmRsiAdvSetup");
    SetCaption("Advanced Setup");
    auto* layout = new QGridLayout(this);

    grpPasswords = new QGroupBox("Passwords", this);
    auto* passwords = new QFormLayout(grpPasswords);
    // Each password edit takes digits only, at most 10 of them.
    const auto password = [&](const char* caption, const char* name) {
        auto* edit = new QLineEdit(grpPasswords);
        edit->setObjectName(name);
        edit->setMaxLength(10);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        // The menu passwords are secrets: never shown in clear.
        edit->setEchoMode(QLineEdit::Password);
        passwords->addRow(caption, edit);
        return edit;
    };
    edtService = password("Service:", "edtService");
    edtSetup = password("Setup:", "edtSetup");
    edtManage = password("Management", "edtManage");
    edtEnroll = password("Enrollment:", "edtEnroll");
    edtSpecial = password("Special:", "edtSpecial");

    grpAlarms = new QGroupBox("AUX Alarm On", this);
    // The layout is created only to be found by Check through grpAlarms->layout(); the same holds
    // for the next two groups.
    new QVBoxLayout(grpAlarms);
    chkDoorAlarm = Check("Door Alarm", "chkDoorAlarm", grpAlarms);
    chkAuxIn = Check("AUX In", "chkAuxIn", grpAlarms);
    chkInvalidAccess = Check("Invalid Access", "chkInvalidAccess", grpAlarms);
    chkTamper = Check("Tamper", "chkTamper", grpAlarms);
    chkPwrFail = Check("Power Failure", "chkPwrFail", grpAlarms);

    grpPunchMode = new QGroupBox("Punch Mode", this);
    new QVBoxLayout(grpPunchMode);
    chkExplicit = Check("Explicit Punch", "chkExplicit", grpPunchMode);
    chkDept = Check("Department Code", "chkDept", grpPunchMode);

    grpOther = new QGroupBox("Other Settings", this);
    new QVBoxLayout(grpOther);
    chkAuxFlag = Check("Valid Access Clears AUX", "chkAuxFlag", grpOther);
    chkPrintFlag = Check("Print Valid Access Attempts", "chkPrintFlag", grpOther);
    chkBeeper = Check("Keypad Beeper", "chkBeeper", grpOther);
    chk12Hour = Check("12 Hour Display", "chk12Hour", grpOther);

    // Each call puts label, edit and arrows in a new row at grid->rowCount() and wires the arrows
    // to the given range slot.
    const auto number = [&](QGroupBox* group, QGridLayout* grid, const char* caption, const char* name,
                            TStepRange& range, ui::UpDown*& arrows) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(name);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        edit->setMaximumWidth(70);
        arrows = Stepper(edit, range, group);
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption, group), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(arrows, row, 2);
        return edit;
    };
    grpTimes = new QGroupBox("Time In Seconds", this);
    auto* times = new QGridLayout(grpTimes);
    // The slot index must match FormShow's table: 0 to 2 the times, 3 ID length, 4 access tries, 5
    // threshold.
    edtAuxTimeout = number(grpTimes, times, "AUX Timeout:", "edtAuxTimeout", ranges_[0], udAuxTimeout);
    edtLockOpen = number(grpTimes, times, "Lock Open:", "edtLockOpen", ranges_[1], udLockOpen);
    edtDoorSwitch = number(grpTimes, times, "Door Switch:", "edtDoorSwitch", ranges_[2], udDoorSwitch);
    pnlNumbers = new QGroupBox(this);
    pnlNumbers->setObjectName("pnlNumbers");
    auto* numbers = new QGridLayout(pnlNumbers);
    edtIdLen = number(pnlNumbers, numbers, "ID Length:", "edtIdLen", ranges_[3], udIdLen);
    edtAccessTries = number(pnlNumbers, numbers, "Access Tries:", "edtAccessTries", ranges_[4], udAccessTries);
    edtThreshold = number(pnlNumbers, numbers, "Threshold:", "edtThreshold", ranges_[5], udThreshold);

    grpApp = new QGroupBox("Application", this);
    grpApp->setObjectName("grpApp");
    auto* app = new QHBoxLayout(grpApp);
    cbxApp = new ui::ComboBox(grpApp);
    cbxApp->setObjectName("cbxApp");
    app->addWidget(cbxApp, 1);

    MakeOkCancel(btnOk, btnCancel, "Ok");
    btnDefault = new QPushButton("Defaults", this);
    btnDefault->setObjectName("btnDefault");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnOk, btnCancel, btnDefault}) buttons->addWidget(b);
    buttons->addStretch(1);

    layout->addWidget(grpPasswords, 0, 0);
    layout->addWidget(grpAlarms, 0, 1);
    layout->addWidget(grpPunchMode, 1, 0);
    layout->addWidget(grpOther, 1, 1);
    layout->addWidget(grpTimes, 2, 0);
    layout->addWidget(pnlNumbers, 2, 1);
    layout->addWidget(grpApp, 3, 0, 1, 2);
    // The button column spans all four rows on the right.
    layout->addLayout(buttons, 0, 2, 4, 1);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
}

TfrmRsiAdvSetup::~TfrmRsiAdvSetup() = default;

// The order Service, Setup, Management, Enrollment, Special is relied on: ShowSetup and ReadSetup
// cast the index to TRsiPassword, and btnDefaultClick indexes the default passwords with it.
std::array<QLineEdit*, 5> TfrmRsiAdvSetup::Passwords() const {
    return {edtService, edtSetup, edtManage, edtEnroll, edtSpecial};
}

void TfrmRsiAdvSetup::FormCreate() {
    location_ = nullptr;
    LoadApplications();
}

// The first item is blank, so picking it (index 0) stores an empty application name; the rest are
// the "*.hpm" files listed in programDir_.
void TfrmRsiAdvSetup::LoadApplications() {
    cbxApp->Clear();
    cbxApp->AddItem(QString());
    for (const std::string& name : ListProgramDirFiles(programDir_, "*.hpm"))
        cbxApp->AddItem(QString::fromStdString(name));
}

// With one selected terminal, a fresh record from TRsiSetupDataObj is handed to the terminal to
// fill and then put back, so ShowSetup reads that terminal's stored values. With zero or several
// selected, the defaults are shown and no application is selected.
void TfrmRsiAdvSetup::FormShow() {
    if (location_ && location_->SelectedTerminalCount() == 1) {
        const TTerminal& terminal = location_->Terminals(location_->FirstSelectedTerminal());
        TRsiSetupDataObj setup;
        TRsiSetupRecord record = setup.Record();
        terminal.GetSetupData(record);
        setup.SetRecord(record);
        ShowSetup(setup);
        cbxApp->SetItemIndex(cbxApp->IndexOf(QString::fromStdString(terminal.AppName())));
    } else {
        btnDefaultClick();
        cbxApp->SetItemIndex(-1);
    }
    // The base model takes no function-key menu.
    const bool application = location_ && location_->TermType() != 0;
    grpApp->setEnabled(application);
    // One empty password replaces everything with the defaults, including the check boxes and
    // numbers just loaded, not only the passwords.
    if (FirstEmptyPassword()) btnDefaultClick();
    // These bounds must agree with kNumberChecks, or the arrows could produce values that OK
    // refuses.
    ranges_ = {{{0, 20000}, {0, 20000}, {0, 20000}, {1, 11}, {1, 250}, {30, 250}}};
}

void TfrmRsiAdvSetup::ShowSetup(const TRsiSetupDataObj& setup) {
    const std::array<QLineEdit*, 5> edits = Passwords();
    for (int i = 0; i < 5; ++i)
        edits[static_cast<size_t>(i)]->setText(QString::fromStdString(setup.Password(static_cast<TRsiPassword>(i))));
    chkDoorAlarm->setChecked(setup.Flag(TRsiFlag::DoorAlarm));
    chkAuxIn->setChecked(setup.Flag(TRsiFlag::AuxInAlarm));
    chkInvalidAccess->setChecked(setup.Flag(TRsiFlag::InvalidAccessAlarm));
    chkTamper->setChecked(setup.Flag(TRsiFlag::TamperAlarm));
    chkPwrFail->setChecked(setup.Flag(TRsiFlag::PowerFailAlarm));
    // The punch mode is two bits: 1 explicit, 2 department code. Mode 3 checks both boxes, mode 0
    // neither, and any other value such as 4 also checks neither.
    const uint8_t mode = setup.PunchMode();
    chkExplicit->setChecked(mode == 1 || mode == 3);
    chkDept->setChecked(mode == 2 || mode == 3);
    chkAuxFlag->setChecked(setup.Flag(TRsiFlag::AuxClear));
    chkPrintFlag->setChecked(setup.Flag(TRsiFlag::Print));
    chkBeeper->setChecked(setup.Flag(TRsiFlag::Beeper));
    chk12Hour->setChecked(setup.Flag(TRsiFlag::TwelveHour));
    const auto show = [&](QLineEdit* edit, TRsiNumber field) {
        edit->setText(QString::fromStdString(setup.NumberText(field)));
    };
    show(edtAuxTimeout, TRsiNumber::AuxTimeout);
    show(edtLockOpen, TRsiNumber::LockTime);
    show(edtDoorSwitch, TRsiNumber::ShuntTime);
    show(edtIdLen, TRsiNumber::IdLength);
    show(edtAccessTries, TRsiNumber::NumTries);
    show(edtThreshold, TRsiNumber::RejectThreshold);
}

void TfrmRsiAdvSetup::ReadSetup(TRsiSetupDataObj& setup) const {
    const std::array<QLineEdit*, 5> edits = Passwords();
    for (int i = 0; i < 5; ++i)
        setup.SetPassword(static_cast<TRsiPassword>(i), edits[static_cast<size_t>(i)]->text().toStdString());
    setup.SetFlag(TRsiFlag::DoorAlarm, chkDoorAlarm->isChecked());
    setup.SetFlag(TRsiFlag::AuxInAlarm, chkAuxIn->isChecked());
    setup.SetFlag(TRsiFlag::InvalidAccessAlarm, chkInvalidAccess->isChecked());
    setup.SetFlag(TRsiFlag::TamperAlarm, chkTamper->isChecked());
    setup.SetFlag(TRsiFlag::PowerFailAlarm, chkPwrFail->isChecked());
    // Inverse of ShowSetup: both boxes give 1 + 2 = 3, only Department Code gives 2.
    setup.SetPunchMode(static_cast<uint8_t>((chkExplicit->isChecked() ? 1 : 0) + (chkDept->isChecked() ? 2 : 0)));
    setup.SetFlag(TRsiFlag::AuxClear, chkAuxFlag->isChecked());
    setup.SetFlag(TRsiFlag::Print, chkPrintFlag->isChecked());
    setup.SetFlag(TRsiFlag::Beeper, chkBeeper->isChecked());
    setup.SetFlag(TRsiFlag::TwelveHour, chk12Hour->isChecked());
    const auto read = [&](QLineEdit* edit, TRsiNumber field) {
        setup.SetNumberText(field, edit->text().toStdString());
    };
    read(edtAuxTimeout, TRsiNumber::AuxTimeout);
    read(edtLockOpen, TRsiNumber::LockTime);
    read(edtDoorSwitch, TRsiNumber::ShuntTime);
    read(edtIdLen, TRsiNumber::IdLength);
    read(edtAccessTries, TRsiNumber::NumTries);
    read(edtThreshold, TRsiNumber::RejectThreshold);
}

// Resets every control except the application list. All the default numbers lie inside their
// ranges: 5, 5 and 10 seconds, ID length 11, threshold 125, six tries.
void TfrmRsiAdvSetup::btnDefaultClick() {
    const TRsiPasswords defaults = HandPunchDefaultPasswords();
    const std::array<QLineEdit*, 5> edits = Passwords();
    for (size_t i = 0; i < 5; ++i) edits[i]->setText(QString::fromStdString(defaults[i]));
    for (QCheckBox* box : {chkDoorAlarm, chkAuxIn, chkInvalidAccess, chkTamper, chkPwrFail, chkExplicit, chkDept})
        box->setChecked(false);
    chkAuxFlag->setChecked(true);
    chkPrintFlag->setChecked(true);
    chkBeeper->setChecked(true);
    chk12Hour->setChecked(false);
    edtAuxTimeout->setText("5");
    edtLockOpen->setText("5");
    edtDoorSwitch->setText("10");
    edtIdLen->setText("11");
    edtThreshold->setText("125");
    edtAccessTries->setText("6");
}

QLineEdit* TfrmRsiAdvSetup::FirstEmptyPassword() const {
    const std::array<QLineEdit*, 5> edits = Passwords();
    std::array<std::string, 5> texts;
    for (size_t i = 0; i < 5; ++i) texts[i] = edits[i]->text().toStdString();
    // The poller:: qualifier is needed: unqualified, the name would find this member function
    // first.
    const int index = poller::FirstEmptyPassword(texts);
    // A negative index means no password is empty.
    return index < 0 ? nullptr : edits[static_cast<size_t>(index)];
}

bool TfrmRsiAdvSetup::PasswordsRepeat() const {
    const std::array<QLineEdit*, 5> edits = Passwords();
    std::array<std::string, 5> texts;
    for (size_t i = 0; i < 5; ++i) texts[i] = edits[i]->text().toStdString();
    return poller::PasswordsRepeat(texts);
}

// Each refusal moves focus to the bad edit (if any) and puts the modal result back at mrNone. The
// checks stop at the first failure: empty password, repeated passwords, then each number in
// kNumberChecks order.
void TfrmRsiAdvSetup::btnOkClick() {
    const auto refuse = [this](QLineEdit* focus) {
        if (focus) focus->setFocus();
        SetModalResult(ui::mrNone);
    };
    if (QLineEdit* empty = FirstEmptyPassword()) {
        WarningBox("Password is required.");
        return refuse(empty);
    }
    if (PasswordsRepeat()) {
        WarningBox("Each password must be unique.");
        return refuse(nullptr);
    }
    // Example: threshold "20" fails the 30 to 250 check, so the range warning shows and focus goes
    // to edtThreshold; earlier numbers that pass are not reported.
    for (const TNumberCheck& check : kNumberChecks) {
        QLineEdit* edit = this->*check.edit;
        if (!InRangeText(edit->text().toStdString(), check.low, check.high)) {
            RangeWarning(check.low, check.high);
            return refuse(edit);
        }
    }
    TRsiSetupDataObj setup;
    ReadSetup(setup);
    // Both the blank item (index 0) and no selection (-1) yield an empty application name.
    const std::string appName = cbxApp->ItemIndex() >= 0 ? cbxApp->Text().toStdString() : std::string();
    if (location_) {
        // Every selected terminal gets the same record and name, including those whose own
        // settings were not shown because several were selected.
        for (int i = 0; i < location_->TerminalCount(); ++i) {
            TTerminal& terminal = location_->Terminals(i);
            if (!terminal.Selected()) continue;
            terminal.StoreSetupData(setup.Record());
            terminal.SetAppName(appName);
        }
    }
    SetModalResult(ui::mrOk);
}

// The application group, Cancel and Defaults are not in this list; FormShow enables the
// application group by terminal type instead.
void TfrmRsiAdvSetup::UpdateControls(QObject* /*sender*/, bool writable, bool& /*done*/) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{grpPasswords, grpAlarms, grpPunchMode, grpOther, grpTimes, pnlNumbers, btnOk})
        w->setEnabled(writable);
}

// The form is created with programDir, so FormCreate can list the menu files before the location
// is set.
ui::TModalResult TfrmRsiAdvSetup::Execute(TLocation& location, const std::string& programDir, QWidget* owner) {
    auto dialog = ui::Create<TfrmRsiAdvSetup>(programDir, owner);
    dialog->SetLocation(&location);
    return dialog->ShowModal();
}

}  // namespace poller
