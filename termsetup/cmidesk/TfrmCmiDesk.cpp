#include "termsetup/cmidesk/TfrmCmiDesk.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/rtl/Conversions.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "shared/about/TfrmAbout.h"
#include "shared/cmi/CmiApplication.h"
#include "shared/cmi/CmiRecordText.h"
#include "termsetup/cmidesk/CmiDeskDefaults.h"

namespace termsetup {

namespace {

constexpr const char* kFilter = "CMI files (*.cmi)|*.CMI";
constexpr const char* kDefaultExt = "CMI";

// Texts go to the file byte for byte: one character, one byte.
std::string Text(const QLineEdit* edit) { return edit->text().toLatin1().toStdString(); }
QString Qt(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

QLineEdit* LimitedEdit(QWidget* parent, const char* name, int maxLength, const QString& accepted = {}) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    if (!accepted.isEmpty()) edit->setValidator(new QRegularExpressionValidator(QRegularExpression(accepted), edit));
    edit->setMaximumWidth(80);
    return edit;
}

template <class T>
T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

cmi::CmiPrompt PromptOf(const TPromptControls& p) {
    cmi::CmiPrompt prompt;
    prompt.label = p.lbl->text().toLatin1().toStdString();
    prompt.source = p.radKBD->isChecked()    ? cmi::PromptSource::Keyboard
                    : p.radBoth->isChecked() ? cmi::PromptSource::Both
                                             : cmi::PromptSource::Badge;
    prompt.validate = p.chkValidate->isChecked();
    return prompt;
}

void ShowPrompt(const TPromptControls& p, const cmi::CmiPrompt& prompt) {
    p.lbl->setText(Qt(prompt.label));
    switch (prompt.source) {
        case cmi::PromptSource::Keyboard:
            p.radKBD->setChecked(true);
            break;
        case cmi::PromptSource::Both:
            p.radBoth->setChecked(true);
            break;
        default:
            p.radBadge->setChecked(true);
            break;
    }
    p.chkValidate->setChecked(prompt.validate);
}

cmi::CmiKey KeyOf(const TKeyControls& k) {
    cmi::CmiKey key;
    key.enabled = k.chkEnabled->isChecked();
    key.restricted = k.chkRestricted->isChecked();
    for (const TPromptControls& p : k.prompts) key.prompts.push_back(PromptOf(p));
    return key;
}

void ShowKey(const TKeyControls& k, const cmi::CmiKey& key) {
    k.chkEnabled->setChecked(key.enabled);
    k.chkRestricted->setChecked(key.restricted);
    for (size_t i = 0; i < k.prompts.size() && i < key.prompts.size(); ++i) ShowPrompt(k.prompts[i], key.prompts[i]);
}

void SetPromptChoice(const TPromptControls& p, bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{p.radKBD, p.radBadge, p.radBoth, p.chkValidate})
        control->setEnabled(enabled);
}

}  // namespace

TfrmCmiDesk::TfrmCmiDesk(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmCmiDesk");
    SetCaption("CMI Desk");
    BuildMenu();
    pgcMain = Named(new ui::PageControl(this), "pgcMain");
    tabGeneral = pgcMain->AddPage("General Settings");
    tabKeys = pgcMain->AddPage("Function Keys");
    BuildGeneralPage();
    BuildKeysPage();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mnuMain->Bar());
    layout->addWidget(pgcMain);
}

TfrmCmiDesk::~TfrmCmiDesk() = default;

void TfrmCmiDesk::BuildMenu() {
    mnuMain = std::make_unique<ui::MainMenu>(this);
    mniFile = mnuMain->Items().Add("&File");
    mniNew = mniFile->Add("&New");
    mniNew->OnClick = [this](ui::MenuItem&) { mniNewClick(); };
    mniOpen = mniFile->Add("&Open...");
    mniOpen->OnClick = [this](ui::MenuItem&) { mniOpenClick(); };
    mniSaveAs = mniFile->Add("Save &As...");
    mniSaveAs->OnClick = [this](ui::MenuItem&) { mniSaveAsClick(); };
    mniFile->Add("-");
    mniExit = mniFile->Add("E&xit");
    mniExit->OnClick = [this](ui::MenuItem&) { mniExitClick(); };
    mniHelp = mnuMain->Items().Add("&Help");
    mniAbout = mniHelp->Add("&About...");
    mniAbout->OnClick = [this](ui::MenuItem&) { mniAboutClick(); };
}

TPromptControls TfrmCmiDesk::BuildPrompt(const QString& name) {
    TPromptControls p;
    p.lbl = Named(new QLabel, "lbl" + name);
    p.lbl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p.lbl->setMinimumWidth(p.lbl->fontMetrics().horizontalAdvance(QString(17, QLatin1Char('W'))) * 7 / 10);
    p.radKBD = Named(new QRadioButton("Keyboard"), "rad" + name + "KBD");
    p.radBadge = Named(new QRadioButton("Badge"), "rad" + name + "Badge");
    p.radBoth = Named(new QRadioButton("Both"), "rad" + name + "Both");
    p.chkValidate = Named(new QCheckBox("Validate"), "chk" + name + "Validate");
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {p.radKBD, p.radBadge, p.radBoth}) group->addButton(button);
    return p;
}

TKeyControls TfrmCmiDesk::BuildKeyGroup(const QString& name, const QString& caption, int prompts) {
    TKeyControls k;
    k.grp = Named(new QGroupBox(caption), "grp" + name);
    k.chkEnabled = Named(new QCheckBox("Enabled"), "chk" + name + "Enabled");
    k.chkRestricted = Named(new QCheckBox("Restricted"), "chk" + name + "Restricted");
    auto* grid = new QGridLayout(k.grp);
    grid->addWidget(k.chkEnabled, 0, 0);
    grid->addWidget(k.chkRestricted, 0, 1, 1, 2);
    for (int i = 0; i < prompts; ++i) {
        TPromptControls p = BuildPrompt(name == "Main" ? name : name + "P" + QString::number(i + 1));
        grid->addWidget(p.lbl, i + 1, 0);
        grid->addWidget(p.radKBD, i + 1, 1);
        grid->addWidget(p.radBadge, i + 1, 2);
        grid->addWidget(p.radBoth, i + 1, 3);
        grid->addWidget(p.chkValidate, i + 1, 4);
        k.prompts.push_back(p);
    }
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(prompts + 2, 1);
    return k;
}

void TfrmCmiDesk::BuildGeneralPage() {
    edtDwnLabel = LimitedEdit(tabGeneral, "edtDwnLabel", 5, QStringLiteral("[^\"\\x00-\\x1F\\x7F]{0,5}"));
    const QString lengthDigits = QStringLiteral("[0-9]{0,2}");
    edtBadgeLen = LimitedEdit(tabGeneral, "edtBadgeLen", 2, lengthDigits);
    edtJobLen = LimitedEdit(tabGeneral, "edtJobLen", 2, lengthDigits);
    edtDeptLen = LimitedEdit(tabGeneral, "edtDeptLen", 2, lengthDigits);
    edtCCLen = LimitedEdit(tabGeneral, "edtCCLen", 2, lengthDigits);
    edtPayCodeLen = LimitedEdit(tabGeneral, "edtPayCodeLen", 2, lengthDigits);
    edtMaxEmps = LimitedEdit(tabGeneral, "edtMaxEmps", 5);
    edtMaxJobs = LimitedEdit(tabGeneral, "edtMaxJobs", 5);
    edtMaxDepts = LimitedEdit(tabGeneral, "edtMaxDepts", 5);
    edtMaxCCs = LimitedEdit(tabGeneral, "edtMaxCCs", 5);
    edtMaxPayCodes = LimitedEdit(tabGeneral, "edtMaxPayCodes", 5);

    auto* lengths = new QFormLayout;
    lengths->addRow("Download Label:", edtDwnLabel);
    lengths->addRow("Badge Length:", edtBadgeLen);
    lengths->addRow("Job Length:", edtJobLen);
    lengths->addRow("Department Length:", edtDeptLen);
    lengths->addRow("Cost Center Length:", edtCCLen);
    lengths->addRow("Pay Code Length:", edtPayCodeLen);
    auto* maxima = new QFormLayout;
    maxima->addRow("Max Emps:", edtMaxEmps);
    maxima->addRow("Max Jobs:", edtMaxJobs);
    maxima->addRow("Max Departments:", edtMaxDepts);
    maxima->addRow("Max Cost Centers", edtMaxCCs);
    maxima->addRow("Max Pay Codes:", edtMaxPayCodes);

    grpDateTime = Named(new QGroupBox("Date/Time Display"), "grpDateTime");
    chkDate = Named(new QCheckBox("Date"), "chkDate");
    chkTime = Named(new QCheckBox("Time"), "chkTime");
    rad12hour = Named(new QRadioButton("12 Hour"), "rad12hour");
    rad24hour = Named(new QRadioButton("24 Hour"), "rad24hour");
    auto* dateTime = new QGridLayout(grpDateTime);
    dateTime->addWidget(chkDate, 0, 0);
    dateTime->addWidget(chkTime, 1, 0);
    dateTime->addWidget(rad12hour, 0, 1);
    dateTime->addWidget(rad24hour, 1, 1);
    connect(chkTime, &QCheckBox::toggled, this, [this] { chkTimeClick(); });

    grpBadgeInput = Named(new QGroupBox("Badge Input"), "grpBadgeInput");
    radBarcode = Named(new QRadioButton("Barcode"), "radBarcode");
    radMagstripe = Named(new QRadioButton("Magstripe"), "radMagstripe");
    auto* badgeInput = new QVBoxLayout(grpBadgeInput);
    badgeInput->addWidget(radBarcode);
    badgeInput->addWidget(radMagstripe);

    grpSupervisor = Named(new QGroupBox("Supervisor"), "grpSupervisor");
    supervisor = BuildPrompt("Super");
    supervisor.lbl->setObjectName("lblSupervisor");
    edtMaxSuper = LimitedEdit(grpSupervisor, "edtMaxSuper", 5);
    auto* super = new QGridLayout(grpSupervisor);
    super->addWidget(supervisor.lbl, 0, 0);
    super->addWidget(new QLabel("Max:"), 0, 1, ::Qt::AlignRight);
    super->addWidget(edtMaxSuper, 0, 2);
    super->addWidget(supervisor.radKBD, 1, 0);
    super->addWidget(supervisor.radBadge, 1, 1);
    super->addWidget(supervisor.radBoth, 1, 2);
    super->addWidget(supervisor.chkValidate, 1, 3);

    chkLockin = Named(new QCheckBox("Lock In Schedules"), "chkLockin");

    auto* right = new QVBoxLayout;
    right->addWidget(grpDateTime);
    right->addWidget(grpBadgeInput);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(lengths);
    top->addSpacing(12);
    top->addLayout(maxima);
    top->addSpacing(12);
    top->addLayout(right);
    auto* page = new QVBoxLayout(tabGeneral);
    page->addLayout(top);
    page->addWidget(grpSupervisor);
    page->addWidget(chkLockin);
    page->addStretch();
}

void TfrmCmiDesk::BuildKeysPage() {
    cbxKeys = Named(new ui::ComboBox(tabKeys), "cbxKeys");
    for (const char* item : {"Main", "F0", "F1", "F2", "F3", "F4", "F5", "F6"}) cbxKeys->AddItem(item);
    cbxKeys->OnChange = [this] { cbxKeysChange(); };
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel("Key:"));
    keyRow->addWidget(cbxKeys);
    keyRow->addStretch();

    keyMain = BuildKeyGroup("Main", "Main Prompt", 1);
    keyMain.prompts[0].lbl->setObjectName("lblMainPrompt");
    edtMainAccess = Named(new ui::Edit, "edtMainAccess");
    edtMainAccess->setMaxLength(2);
    edtMainAccess->setMaximumWidth(40);
    edtMainAccess->OnExit = [this] { edtMainAccessExit(); };
    auto* mainGrid = static_cast<QGridLayout*>(keyMain.grp->layout());
    mainGrid->addWidget(new QLabel("Access:"), 2, 0, ::Qt::AlignRight);
    mainGrid->addWidget(edtMainAccess, 2, 1);
    lblMainPromptNote = Named(new QLabel, "lblMainPromptNote");
    lblMainPromptNote->setWordWrap(true);
    lblMainPromptNote->setVisible(false);
    mainGrid->addWidget(lblMainPromptNote, 3, 0, 1, mainGrid->columnCount());

    static const std::array<const char*, cmi::kKeyCount> captions{"F0 - Last Ring Lookup",
                                                                  "F1 - Job Transfer",
                                                                  "F2 - Department Transfer",
                                                                  "F3 - Cost Center Transfer",
                                                                  "F4 - CC/Dept/Job Transfer",
                                                                  "F5 - Add Punch",
                                                                  "F6 - Add Hours"};
    for (int n = 0; n < cmi::kKeyCount; ++n)
        keys[n] = BuildKeyGroup("F" + QString::number(n), captions[n], cmi::kKeyPrompts[n]);

    // Fixed for the life of the window: the main prompt is always on and unrestricted with a badge
    // source, F0 has no supervisor, and the date, time and hours prompts are keyboard entries.
    keyMain.chkEnabled->setEnabled(false);
    keyMain.chkRestricted->setEnabled(false);
    for (QRadioButton* button : {keyMain.prompts[0].radKBD, keyMain.prompts[0].radBadge, keyMain.prompts[0].radBoth})
        button->setEnabled(false);
    keys[0].chkRestricted->setEnabled(false);
    SetPromptChoice(keys[5].prompts[1], false);
    SetPromptChoice(keys[5].prompts[2], false);
    SetPromptChoice(keys[6].prompts[2], false);
    SetPromptChoice(keys[6].prompts[3], false);

    auto* page = new QVBoxLayout(tabKeys);
    page->addLayout(keyRow);
    page->addWidget(keyMain.grp);
    for (const TKeyControls& key : keys) page->addWidget(key.grp);
    page->addStretch();
}

cmi::CmiSettings TfrmCmiDesk::Settings() const {
    cmi::CmiSettings s;
    s.dwnLabel = Text(edtDwnLabel);
    s.date = chkDate->isChecked();
    s.time = chkTime->isChecked();
    s.hour24 = rad24hour->isChecked();
    s.hourChoiceEnabled = !rad12hour->testAttribute(::Qt::WA_Disabled);
    s.magstripe = radMagstripe->isChecked();
    s.badgeLen = Text(edtBadgeLen);
    s.jobLen = Text(edtJobLen);
    s.deptLen = Text(edtDeptLen);
    s.ccLen = Text(edtCCLen);
    s.payCodeLen = Text(edtPayCodeLen);
    s.maxEmps = Text(edtMaxEmps);
    s.maxJobs = Text(edtMaxJobs);
    s.maxDepts = Text(edtMaxDepts);
    s.maxCCs = Text(edtMaxCCs);
    s.maxPayCodes = Text(edtMaxPayCodes);
    s.maxSuper = Text(edtMaxSuper);
    s.lockin = chkLockin->isChecked();
    s.supervisor = PromptOf(supervisor);
    s.main = KeyOf(keyMain);
    s.mainAccess = Text(edtMainAccess);
    for (int n = 0; n < cmi::kKeyCount; ++n) s.keys[n] = KeyOf(keys[n]);
    return s;
}

void TfrmCmiDesk::SetSettings(const cmi::CmiSettings& s) {
    edtDwnLabel->setText(Qt(s.dwnLabel));
    chkDate->setChecked(s.date);
    chkTime->setChecked(s.time);
    (s.hour24 ? rad24hour : rad12hour)->setChecked(true);
    rad12hour->setEnabled(s.hourChoiceEnabled);
    rad24hour->setEnabled(s.hourChoiceEnabled);
    (s.magstripe ? radMagstripe : radBarcode)->setChecked(true);
    edtBadgeLen->setText(Qt(s.badgeLen));
    edtJobLen->setText(Qt(s.jobLen));
    edtDeptLen->setText(Qt(s.deptLen));
    edtCCLen->setText(Qt(s.ccLen));
    edtPayCodeLen->setText(Qt(s.payCodeLen));
    edtMaxEmps->setText(Qt(s.maxEmps));
    edtMaxJobs->setText(Qt(s.maxJobs));
    edtMaxDepts->setText(Qt(s.maxDepts));
    edtMaxCCs->setText(Qt(s.maxCCs));
    edtMaxPayCodes->setText(Qt(s.maxPayCodes));
    edtMaxSuper->setText(Qt(s.maxSuper));
    chkLockin->setChecked(s.lockin);
    ShowPrompt(supervisor, s.supervisor);
    ShowKey(keyMain, s.main);
    // The note stands while the main prompt is the company name cut to a prompt's width.
    const std::string note = MainPromptNote(mainPromptText_);
    lblMainPromptNote->setText(Qt(note));
    lblMainPromptNote->setVisible(!note.empty() && s.main.prompts.at(0).label == cmi::PadRight(mainPromptText_, 16));
    edtMainAccess->setText(Qt(s.mainAccess));
    for (int n = 0; n < cmi::kKeyCount; ++n) ShowKey(keys[n], s.keys[n]);
}

void TfrmCmiDesk::FormCreate() {
    try {
        mainPromptText_ = CompanyPromptText();
    } catch (const std::exception& error) {
        ui::Application().HandleException(error);
    }
}

void TfrmCmiDesk::FormShow() {
    if (shown_) return;
    shown_ = true;
    try {
        ApplyDefaults();
    } catch (const std::exception& error) {
        ui::Application().HandleException(error);
    }
    ChooseKey(0);
    if (!fileName_.empty()) {
        try {
            ReadFile(fileName_);
        } catch (const std::exception& error) {
            ui::Application().HandleException(error);
        }
    }
    ui::Application().OnActivate = [this] { writable_ = true; };
    ui::Application().OnIdle = [this](bool&) { mniSaveAs->SetEnabled(writable_); };
}

void TfrmCmiDesk::ApplyDefaults() {
    SetSettings(cmi::DefaultSettings(mainPromptText_));
    ChooseKey(-1);
    edtMaxEmps->setText(QString::number(TableRows("EMP_MASTER") + 10));
    edtMaxSuper->setText(QString::number(SupervisorRows()));
    edtMaxJobs->setText(QString::number(TableRows("JOB_CLASS") + 5));
    edtMaxDepts->setText(QString::number(TableRows("DEPARTMENT") + 5));
    edtMaxCCs->setText(QString::number(TableRows("CST_CENTER") + 5));
    edtMaxPayCodes->setText(QString::number(TableRows("PAY_CODE") + 5));
}

void TfrmCmiDesk::ChooseKey(int index) {
    cbxKeys->SetItemIndex(index);
    cbxKeysChange();
}

void TfrmCmiDesk::ReadFile(const std::string& fileName) {
    cmi::CmiSettings settings = Settings();
    cmi::ReadApplication(cmi::LoadLines(fileName), settings);  // records it does not accept are skipped
    SetSettings(settings);
}

void TfrmCmiDesk::cbxKeysChange() {
    keyMain.grp->hide();
    for (const TKeyControls& key : keys) key.grp->hide();
    if (cbxKeys->ItemIndex() < 0) return;
    const QString item = cbxKeys->Text();
    if (keyMain.grp->objectName().contains(item)) keyMain.grp->show();
    for (const TKeyControls& key : keys)
        if (key.grp->objectName().contains(item)) key.grp->show();
}

void TfrmCmiDesk::chkTimeClick() {
    rad12hour->setEnabled(chkTime->isChecked());
    rad24hour->setEnabled(chkTime->isChecked());
}

void TfrmCmiDesk::mniNewClick() {
    ApplyDefaults();
    ChooseKey(0);
}

void TfrmCmiDesk::mniOpenClick() {
    // The defaults leave no key chosen: "Main" is chosen again, for the file read and for a cancelled dialog.
    ApplyDefaults();
    ChooseKey(0);
    ui::TOpenDialog dialog(this);
    dialog.DefaultExt = kDefaultExt;
    dialog.Filter = kFilter;
    if (!dialog.Execute()) return;
    ui::TCursorScope hourglass(ui::crHourGlass);
    ReadFile(dialog.FileName);
}

void TfrmCmiDesk::mniSaveAsClick() {
    ui::TSaveDialog dialog(this);
    dialog.DefaultExt = kDefaultExt;
    dialog.Filter = kFilter;
    if (!dialog.Execute()) return;
    cmi::SaveRecords(dialog.FileName, cmi::BuildApplication(Settings()));
}

void TfrmCmiDesk::mniExitClick() {
    QTimer::singleShot(0, this, [this] { Close(); });
}

void TfrmCmiDesk::mniAboutClick() {
    auto about = ui::Create<shared::TfrmAbout>(this, "About CMI Desk", "CMI Desk - Horalis Version");
    about->ShowModal();
}

void TfrmCmiDesk::edtMainAccessExit() {
    if (checkingAccess_ || !isVisible()) return;
    int access = -1;
    if (rtl::TryStrToInt(Text(edtMainAccess), access) && access >= 0 && access <= 60) return;
    checkingAccess_ = true;
    ui::MessageBeep(ui::MB_ICONWARNING);
    // The access value, converted, must be an integer from 0 to 60. For example, "45" returns
    // early, while "61", "-1", "" and "ab" all warn.
    ui::MessageDlg("Please enter a number in the range of 0 to 60", ui::mtWarning, {ui::mbOK});
    edtMainAccess->setFocus();
    checkingAccess_ = false;
}

}  // namespace termsetup
