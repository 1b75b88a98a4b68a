// The main window's construction, settings, show, activation, idle update and page changes.
#include "poller/app/TfrmVM4400.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/win/Help.h"
#include "platform/win/PrivateProfile.h"
#include "poller/app/TableState.h"
#include "poller/data/TClip.h"
#include "poller/data/Tdm.h"
#include "poller/dialogs/TSetupForm.h"
#include "poller/dialogs/TfrmSettings.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/schedule/TfrmSchedule.h"
#include "shared/about/TfrmAbout.h"
#include "shared/readonly/IsReadOnly.h"

namespace poller {

namespace {
// Captions of the download check boxes, indexed in TDownloadBox order: the page's loop at the box
// creation uses one index both into this table and as the TDownloadBox cast, so the entries must
// stay in the enum's order and number dbCount.
const char* const kBoxCaptions[dbCount] = {"Relay Schedule", "Employees",    "Departments", "Pay Codes",
                                           "Cost Centers",   "Job Class",    "Supervisors", "Lockin Schedule",
                                           "Messages",       "Hours Worked", "Benefit Time"};
// The settings' value names of the boxes, in the same order.
const char* const kBoxKeys[dbCount] = {"Relay Schedule", "Employees", "Departments", "Pay Codes",
                                       "Cost Centers",   "Jobs",      "Supervisors", "LockIn",
                                       "Messages",       "Hours",     "Benefit"};
// Page captions in notebook order; the constructor's loop compares each index with pgPolling to
// pgAssignments, so position i here must be the page whose constant is i.
const char* const kPageCaptions[6] = {"Polling", "Download", "Terminals", "Locations", "Relays", "Assignments"};
// One item list for both option groups; their item indexes are read as loSelected, loAllTerminals
// and loAllLocations elsewhere in this file.
const QStringList kOptionCaptions = {"Selected", "All Terminals", "All Locations"};

}  // namespace

// Builds the menus, the tool bar and the six notebook pages, then wires the record commands and
// binds the data-aware controls. The binding returns at once when the data module does not exist
// yet, and FormShow binds again.
TfrmVM4400::TfrmVM4400(QWidget* owner) : ui::TForm(owner), mnuMain(this) {
    SetClassName("TfrmVM4400");
    SetCaption(kPollerCaption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The menus must exist before the layout takes mnuMain's bar.
    BuildMenus();
    layout->setMenuBar(mnuMain.Bar());
    BuildToolBar();
    layout->addWidget(tlbMain);
    nbk = new ui::PageControl(this);
    nbk->setObjectName("nbk");
    layout->addWidget(nbk, 1);
    // The Polling and Download pages are built as parentless widgets first and placed into their
    // notebook pages in the loop; the other four pages build their controls into the page they are
    // given.
    QWidget* polling = BuildPollingPage();
    QWidget* download = BuildDownloadPage();
    for (int i = 0; i < 6; ++i) {
        QWidget* page = nbk->AddPage(kPageCaptions[i]);
        auto* pageLayout = new QVBoxLayout(page);
        if (i == pgPolling) pageLayout->addWidget(polling);
        if (i == pgDownload) pageLayout->addWidget(download);
        if (i == pgTerminals) BuildTerminalsPage(page);
        if (i == pgLocations) BuildLocationsPage(page);
        if (i == pgRelays) BuildRelaysPage(page);
        if (i == pgAssignments) BuildAssignmentsPage(page);
    }
    // Runs after every page exists, so the record commands can reach the tool buttons and each
    // page's controls.
    WireRecordCommands();
    BindDataControls();
    // OnChanging runs while ActivePageIndex is still the page being left, so OnPageChange asks
    // that page's questions; OnChange runs with the new page's index.
    nbk->OnChanging = [this](bool& allow) { OnPageChange(allow); };
    nbk->OnChange = [this] { OnPageChanged(nbk->ActivePageIndex()); };
    resize(640, 520);
}

TfrmVM4400::~TfrmVM4400() = default;

void TfrmVM4400::BuildMenus() {
    ui::MenuItem& root = mnuMain.Items();
    // Adds a child item; the shortcut is set only for a non-empty key and OnClick only for a
    // non-null handler, so the items created with nullptr get no click handler here.
    auto item = [](ui::MenuItem* parent, const char* caption, const QKeySequence& key, std::function<void()> click) {
        ui::MenuItem* added = parent->Add(caption);
        if (!key.isEmpty()) added->SetShortCut(key);
        if (click) added->OnClick = [click](ui::MenuItem&) { click(); };
        return added;
    };
    mniFile = root.Add("&File");
    const char* pageItems[6] = {"&Polling", "&Download", "&Terminals", "&Locations", "&Relays", "&Assignments"};
    const char* pageKeys[6] = {"Ctrl+P", "Ctrl+D", "Ctrl+T", "Ctrl+L", "Ctrl+R", "Ctrl+A"};
    // i is captured by value, so each of the six items selects its own page.
    for (int i = 0; i < 6; ++i)
        mniPages[i] = item(mniFile, pageItems[i], QKeySequence(pageKeys[i]), [this, i] { nbk->SelectPageByUser(i); });
    item(mniFile, "-", {}, nullptr);
    mniSchedule = item(mniFile, "Polling/Download &Schedule...", {}, [this] { OnSchedule(); });
    mniHand = item(mniFile, "&Employee Terminal Info...", {}, nullptr);
    mniPrint = item(mniFile, "Pri&nt Log...", {}, [this] { btnPrintClick(); });
    item(mniFile, "-", {}, nullptr);
    mniFileExit = item(mniFile, "E&xit", QKeySequence("Alt+F4"), [this] { Close(); });

    mniEdit = root.Add("&Edit");
    mniCut = item(mniEdit, "Cu&t", QKeySequence("Ctrl+X"), nullptr);
    mniCopy = item(mniEdit, "&Copy", QKeySequence("Ctrl+C"), nullptr);
    mniPaste = item(mniEdit, "&Paste", QKeySequence("Ctrl+V"), nullptr);
    mniDelete = item(mniEdit, "&Delete", QKeySequence("Del"), nullptr);
    mniSelectAll = item(mniEdit, "Select &All", {}, nullptr);
    // The popup edit menu's five items get captions only here; UpdateMenus enables them together
    // with the Edit menu's five commands.
    for (const char* caption : {"Cu&t", "&Copy", "&Paste", "De&lete", "Select &All"}) mnuEdit.Items().Add(caption);

    mniRecord = root.Add("&Record");
    mniNew = item(mniRecord, "&New", QKeySequence("Ctrl+N"), nullptr);
    mniModify = item(mniRecord, "&Modify", {}, nullptr);
    mniSave = item(mniRecord, "&Save", QKeySequence("Ctrl+S"), nullptr);
    mniCancel = item(mniRecord, "&Cancel", {}, nullptr);
    mniRecDelete = item(mniRecord, "&Delete", {}, nullptr);
    ui::MenuItem* browse = mniRecord->Add("&Browse");
    mniEditFirst = item(browse, "&First", {}, nullptr);
    mniEditPrior = item(browse, "&Previous", {}, nullptr);
    mniEditNext = item(browse, "&Next", {}, nullptr);
    mniEditLast = item(browse, "&Last", {}, nullptr);

    mniOptions = root.Add("&Options");
    mniLogFile = item(mniOptions, "&Log File...", {}, [this] { OnLogConfigClick(); });
    mniSettings = item(mniOptions, "&Settings...", {}, [this] { mniSettingsClick(); });

    mniHelp = root.Add("&Help");
    ui::TApplication& app = ui::Application();
    // Context 6001 is the same help context the tool bar's Help button opens.
    mniHelpHelp = item(mniHelp, "Help", QKeySequence("F1"), [&app] { app.HelpContext(6001); });
    item(mniHelp, "&Contents", {}, [&app] { app.HelpCommand(win::HELP_CONTENTS, 0); });
    item(mniHelp, "&Search for Help On...", {}, [&app] { app.HelpCommand(win::HELP_PARTIALKEY, std::string()); });
    // The "How to Use Help" and "Glossary" items open their own help files through WinHelp instead
    // of the application's help.
    item(mniHelp, "&How to Use Help", {}, [] { win::WinHelp("winhelp.hlp", win::HELP_CONTENTS, 0); });
    item(mniHelp, "&Keyboard", {}, [&app] { app.HelpContext(16); });
    item(mniHelp, "&Glossary", {}, [] { win::WinHelp("horgloss.hlp", win::HELP_CONTENTS, 0); });
    item(mniHelp, "H&ow do I ?", {}, [&app] { app.HelpContext(4); });
    item(mniHelp, "-", {}, nullptr);
    mniAbout = item(mniHelp, "&About Non-VBK Terminal Polling/Download...", {}, [this] { mniAboutClick(); });
}

// Only Schedule, Print and Help get a click handler here; the record and navigator buttons get
// none in this routine.
void TfrmVM4400::BuildToolBar() {
    tlbMain = new ui::ToolBar(this);
    btnNew = tlbMain->AddButton("New", "New");
    btnEdit = tlbMain->AddButton("Edit", "Edit");
    btnSave = tlbMain->AddButton("Save", "Save");
    btnCancel = tlbMain->AddButton("Cancel", "Cancel");
    btnDelete = tlbMain->AddButton("Delete", "Delete");
    tlbMain->AddSeparator();
    navFirst = tlbMain->AddButton("|<", "First");
    navPrior = tlbMain->AddButton("<", "Previous");
    navNext = tlbMain->AddButton(">", "Next");
    navLast = tlbMain->AddButton(">|", "Last");
    tlbMain->AddSeparator();
    btnPrint = tlbMain->AddButton("Print", "Print Log");
    btnHand = tlbMain->AddButton("Hand", "Employee Terminal Info");
    btnPollSched = tlbMain->AddButton("Schedule", "Automatic Scheduling");
    btnHelp = tlbMain->AddButton("Help", "Help");
    btnPollSched->OnClick = [this] { OnSchedule(); };
    btnPrint->OnClick = [this] { btnPrintClick(); };
    btnHelp->OnClick = [] { ui::Application().HelpContext(6001); };
}

// Builds one row of the four log buttons and hands their pointers back through the references;
// both the Polling and the Download page call it, so each page's buttons reach the same four log
// handlers.
QWidget* TfrmVM4400::LogButtons(QPushButton*& clear, QPushButton*& load, QPushButton*& save, QPushButton*& config) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    clear = new QPushButton("Clear Display", row);
    load = new QPushButton("Load Log File", row);
    save = new QPushButton("Save Log File", row);
    config = new QPushButton("Config Log File...", row);
    for (QPushButton* button : {clear, load, save, config}) layout->addWidget(button);
    layout->addStretch(1);
    connect(clear, &QPushButton::clicked, this, [this] { OnLogClearClick(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLogLoadClick(); });
    connect(save, &QPushButton::clicked, this, [this] { OnLogSaveClick(); });
    connect(config, &QPushButton::clicked, this, [this] { OnLogConfigClick(); });
    return row;
}

// Grid: row 0 holds the options column and the terminal list, row 1 the read-only log across both
// columns, row 2 the log buttons; only row 1 stretches.
QWidget* TfrmVM4400::BuildPollingPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    rgpPollingOpt = new ui::RadioGroup("Polling Options", page);
    rgpPollingOpt->setObjectName("rgpPollingOpt");
    rgpPollingOpt->SetItems(kOptionCaptions);
    btnPollClearAll = new QPushButton("Clear Options", page);
    btnPoll = new QPushButton("Poll", page);
    btnPoll->setObjectName("btnPoll");
    lstTermListPoll = new ui::ListBox(page);
    lstTermListPoll->setObjectName("lstTermListPoll");
    lstTermListPoll->SetMultiSelect(true);
    mmoPoll = new QPlainTextEdit(page);
    mmoPoll->setObjectName("mmoPoll");
    mmoPoll->setReadOnly(true);
    auto* left = new QVBoxLayout;
    left->addWidget(rgpPollingOpt);
    left->addWidget(btnPollClearAll);
    left->addWidget(btnPoll);
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(lstTermListPoll, 0, 1);
    grid->addWidget(mmoPoll, 1, 0, 1, 2);
    grid->addWidget(LogButtons(btnPollLogClear, btnPollLogLoad, btnPollLogSave, btnPollLogConfig), 2, 0, 1, 2);
    grid->setRowStretch(1, 1);

    // Picking terminals by hand switches the option back to Selected.
    lstTermListPoll->OnClick = [this] { rgpPollingOpt->SetItemIndex(loSelected); };
    // Clear Options both resets the option to Selected and empties the list's selection.
    connect(btnPollClearAll, &QPushButton::clicked, this, [this] {
        rgpPollingOpt->SetItemIndex(loSelected);
        lstTermListPoll->clearSelection();
    });
    connect(btnPoll, &QPushButton::clicked, this, [this] { OnPollClick(); });
    // The log memo's text changes reach mmoPollChange; the memo is read-only, so the changes come
    // from code.
    connect(mmoPoll, &QPlainTextEdit::textChanged, this, [this] { mmoPollChange(); });
    return page;
}

// Same grid as the Polling page plus a third column of download boxes; the terminal list's column
// takes the extra width.
QWidget* TfrmVM4400::BuildDownloadPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    pnlDwnCmds = new QWidget(page);
    auto* cmds = new QVBoxLayout(pnlDwnCmds);
    cmds->setContentsMargins(0, 0, 0, 0);
    rgpDownloadOpt = new ui::RadioGroup("Download Options", pnlDwnCmds);
    rgpDownloadOpt->setObjectName("rgpDownloadOpt");
    rgpDownloadOpt->SetItems(kOptionCaptions);
    btnDownloadClearAll = new QPushButton("Clear Options", pnlDwnCmds);
    btnDownload = new QPushButton("Download", pnlDwnCmds);
    btnDownload->setObjectName("btnDownload");
    cmds->addWidget(rgpDownloadOpt);
    cmds->addWidget(btnDownloadClearAll);
    cmds->addWidget(btnDownload);
    cmds->addStretch(1);
    lstTermListDownload = new ui::ListBox(page);
    lstTermListDownload->setObjectName("lstTermListDownload");
    lstTermListDownload->SetMultiSelect(true);
    pnlDwnSwitches = new QWidget(page);
    auto* boxes = new QVBoxLayout(pnlDwnSwitches);
    boxes->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < dbCount; ++i) {
        chkDownload[i] = new QCheckBox(kBoxCaptions[i], pnlDwnSwitches);
        // Each box's object name is its settings value name from kBoxKeys.
        chkDownload[i]->setObjectName(kBoxKeys[i]);
        boxes->addWidget(chkDownload[i]);
        const auto box = static_cast<TDownloadBox>(i);
        // clicked comes from the user only; code goes through SetDownloadBox.
        connect(chkDownload[i], &QCheckBox::clicked, this, [this, box] { BoxClicked(box); });
    }
    boxes->addStretch(1);
    // The named box pointers are aliases into chkDownload, not separate widgets.
    chkRelayDownload = chkDownload[dbRelaySchedule];
    chkDwnEmps = chkDownload[dbEmployees];
    chkDwnDept = chkDownload[dbDepartments];
    chkDwnPayCodes = chkDownload[dbPayCodes];
    chkDwnCC = chkDownload[dbCostCenters];
    chkDwnJobs = chkDownload[dbJobClass];
    chkDwnSupers = chkDownload[dbSupervisors];
    chkDwnLockIn = chkDownload[dbLockinSchedule];
    chkDwnMessages = chkDownload[dbMessages];
    chkDwnHours = chkDownload[dbHoursWorked];
    chkDwnBenefit = chkDownload[dbBenefitTime];
    mmoDown = new QPlainTextEdit(page);
    mmoDown->setObjectName("mmoDown");
    mmoDown->setReadOnly(true);
    grid->addWidget(pnlDwnCmds, 0, 0);
    grid->addWidget(lstTermListDownload, 0, 1);
    grid->addWidget(pnlDwnSwitches, 0, 2);
    grid->addWidget(mmoDown, 1, 0, 1, 3);
    grid->addWidget(LogButtons(btnDownLogClear, btnDownLogLoad, btnDownLogSave, btnDownLogConfig), 2, 0, 1, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    lstTermListDownload->OnClick = [this] { rgpDownloadOpt->SetItemIndex(loSelected); };
    connect(btnDownloadClearAll, &QPushButton::clicked, this, [this] {
        rgpDownloadOpt->SetItemIndex(loSelected);
        lstTermListDownload->clearSelection();
    });
    // Choosing All Terminals or All Locations selects every line; choosing Selected leaves the
    // current selection as it is.
    rgpDownloadOpt->OnClick = [this] {
        if (rgpDownloadOpt->ItemIndex() == loAllTerminals || rgpDownloadOpt->ItemIndex() == loAllLocations)
            lstTermListDownload->SelectAll();
    };
    connect(btnDownload, &QPushButton::clicked, this, [this] { OnDownloadClick(); });
    return page;
}

// The settings object is created here, so ReadSettings, WriteSettings and every other settings_
// use need FormCreate to have run first. The debug and retry fields get the same defaults
// ReadSettings uses when a value is absent.
void TfrmVM4400::FormCreate() {
    CleanUpSettings();
    settings_ = std::make_unique<TPollerSettings>();
    // The program's file name in capitals, as the rights tables know it; fixed, so that a test binary that
    // hosts the window asks the same rights.
    programNo_ = "VM4400";
    programDir_ = FindProgramDir();
    clip_ = std::make_unique<TClip>();
    tracing_ = logging_ = 0;
    refreshBioTemplates_ = true;
    rsiTries_ = 2;
}

// Box returns a reference into the TDownloadBoxes, so each check box's state is written into its
// own slot.
TDownloadBoxes TfrmVM4400::DownloadBoxes() const {
    TDownloadBoxes boxes;
    for (int i = 0; i < dbCount; ++i) Box(boxes, static_cast<TDownloadBox>(i)) = chkDownload[i]->isChecked();
    return boxes;
}

// setChecked does not emit QCheckBox::clicked, so writing the boxes back never re-enters
// BoxClicked.
void TfrmVM4400::SyncBoxes(const TDownloadBoxes& boxes) {
    for (int i = 0; i < dbCount; ++i) chkDownload[i]->setChecked(Box(boxes, static_cast<TDownloadBox>(i)));
}

// The rule works on a copy of all the boxes, so it may change boxes other than the one set; every
// box is then written back and the warning shown only when the rule answered true.
void TfrmVM4400::SetDownloadBox(TDownloadBox box, bool value) {
    TDownloadBoxes boxes = DownloadBoxes();
    const bool warn = poller::SetDownloadBox(boxes, box, value);
    SyncBoxes(boxes);
    if (warn) ui::MessageDlg("Employees Required", ui::mtWarning, {ui::mbOK});
}

void TfrmVM4400::BoxClicked(TDownloadBox box) {
    // The click has changed the box already: undo it and set it through its rule.
    const bool value = chkDownload[box]->isChecked();
    chkDownload[box]->setChecked(!value);
    SetDownloadBox(box, value);
}

void TfrmVM4400::ReadSettings() {
    // The stored page and option indexes go through ClampOption with the last index, 5 for the six
    // pages and 2 for the three options. Setting the page here runs no page setup of its own in
    // this routine; FormShow calls OnPageChanged afterwards.
    nbk->SetActivePageIndex(ClampOption(settings_->ReadInteger("Application", "Notebook Page", pgLocations), 5));
    rgpPollingOpt->SetItemIndex(ClampOption(settings_->ReadInteger("Polling", "Polling option", 0), 2));
    rgpDownloadOpt->SetItemIndex(ClampOption(settings_->ReadInteger("Download", "Download Option", 0), 2));
    // Employees first, then the others in order: the rules run on each change, as at a user's clicks.
    SetDownloadBox(dbEmployees, settings_->ReadBool("Download", kBoxKeys[dbEmployees], false));
    for (int i = 0; i < dbCount; ++i)
        if (i != dbEmployees)
            SetDownloadBox(static_cast<TDownloadBox>(i), settings_->ReadBool("Download", kBoxKeys[i], false));
    // A stored All Terminals or All Locations option selects every line of the download list as it
    // stands at this point.
    if (rgpDownloadOpt->ItemIndex() != loSelected) lstTermListDownload->SelectAll();
    refreshBioTemplates_ = settings_->ReadBool("Polling", "Refresh Biometric Templates", true);
    tracing_ = settings_->ReadInteger("Debug", "Tracing", 0);
    logging_ = settings_->ReadInteger("Debug", "Logging", 0);
    logRawMessages_ = settings_->ReadBool("Misc", "Log Raw Messages", false);
    debugLog_ = settings_->ReadBool("Debug", "Debug Log", false);
    rsiTries_ = settings_->ReadInteger("Misc", "RSI Tries", 2);
}

// Each fourth argument is the same default ReadSettings passes when reading that value back.
void TfrmVM4400::WriteSettings() {
    settings_->WriteInteger("Application", "Notebook Page", nbk->ActivePageIndex(), pgLocations);
    settings_->WriteInteger("Polling", "Polling option", rgpPollingOpt->ItemIndex(), 0);
    settings_->WriteInteger("Download", "Download Option", rgpDownloadOpt->ItemIndex(), 0);
    for (int i = 0; i < dbCount; ++i) settings_->WriteBool("Download", kBoxKeys[i], chkDownload[i]->isChecked(), false);
}

void TfrmVM4400::ComputeExistenceFlags() {
    // All five flags are cleared first, so with no data module every command that depends on them
    // stays disabled.
    locationHasTerminals_ = anyTerminal_ = locationsExist_ = relayDetailsExist_ = relaySchedulesExist_ = false;
    Tdm* dm = Tdm::Instance();
    if (!dm) return;
    // The counts run in order; an exception stops the rest, and the flags set before it keep their
    // values.
    try {
        locationHasTerminals_ = dm->CountLocationTerminals() > 0;
        anyTerminal_ = dm->TerminalCount() > 0;
        locationsExist_ = dm->LocationCount() > 0;
        relayDetailsExist_ = dm->RelayDetailCount() > 0;
        relaySchedulesExist_ = dm->RelayScheduleCount() > 0;
    } catch (const std::exception&) {
        // The flags not yet computed stay false.
    }
}

void TfrmVM4400::BindDataControls() {
    Tdm* dm = Tdm::Instance();
    // Binds once per data module instance: a second call with the same module does nothing, a
    // different instance is bound anew.
    if (!dm || boundTo_ == dm) return;
    boundTo_ = dm;
    BindTerminalsPage(*dm);
    BindLocationsPage(*dm);
    BindRelaysPage(*dm);
}

// Order matters: the controls are bound before the settings are read, the existence flags are
// computed before the active page is set up, and the idle and activation handlers are hooked only
// for a data module that did not fail at creation, so without one no idle update ever runs.
void TfrmVM4400::FormShow() {
    BindDataControls();
    ReadSettings();
    ComputeExistenceFlags();
    OnPageChanged(nbk->ActivePageIndex());
    Tdm* dm = Tdm::Instance();
    if (dm && !dm->FailedAtCreation()) {
        RestoreIdle();
        ui::Application().OnActivate = [this] { AppActivate(); };
        // The location name is the one FormCloseQuery stores on a confirmed close.
        LocateLocationByName(settings_->ReadString("Application", "Location", ""));
    }
}

void TfrmVM4400::FormActivate() {
    // A first parameter "A" is the unattended run: the disabled notebook makes UpdateMenus and
    // UpdateButtons disable the menus and tool buttons.
    if (!parameters_.empty() && parameters_[0] == "A") {
        unattended_ = true;
        nbk->setEnabled(false);
        // Posted once: the window activates again whenever a dialog over it closes.
        if (!autoRunPosted_) {
            autoRunPosted_ = true;
            // Queued, so the run starts after the activation has returned to the event loop.
            QMetaObject::invokeMethod(
                this, [this] { RunAutoSchedule(); }, Qt::QueuedConnection);
        }
    }
}

void TfrmVM4400::RestoreIdle() {
    ui::Application().OnIdle = [this](bool& done) { AppIdle(done); };
}
void TfrmVM4400::RemoveIdle() { ui::Application().OnIdle = nullptr; }

// The read-only check runs on every activation, so editable_ and the caption's mark follow the
// current rights.
void TfrmVM4400::AppActivate() {
    try {
        editable_ = !shared::IsReadOnly(programNo_);
    } catch (const std::exception& error) {
        // Outside the unattended run the error propagates to the caller.
        if (parameters_.empty() || parameters_[0] != "A") throw;
        // Nobody answers a scheduled run: one whose access tables cannot be read ends with the reason in its
        // log, instead of waiting for ever with its schedule not started.
        if (autoRunPosted_) return;
        autoRunPosted_ = true;
        UnattendedError(std::string(error.what()) + "; the schedule was not run");
        QMetaObject::invokeMethod(
            this, [this] { Close(); }, Qt::QueuedConnection);
        return;
    }
    SetCaption(MarkCaption(Caption(), !editable_));
}

void TfrmVM4400::AppIdle(bool& done) {
    // While the communications dialog is open, the idle update does nothing.
    if (comOpen_) return;
    // An open dialog updates its own controls, the schedule dialog before the setup dialogs, and nothing of
    // the window is touched.
    if (frmSchedule_) {
        frmSchedule_->UpdateControls(this, editable_, done);
        return;
    }
    if (UpdateOpenSetupDialog(this, editable_, done)) return;
    UpdateMenus();
    UpdateButtons();
}

// -1 when there is no data module or the locations table is inactive or empty; the Download page
// passes 0x7F in its place.
int TfrmVM4400::CurrentTerminalType() const {
    Tdm* dm = Tdm::Instance();
    if (!dm || !dm->tblLocations.Active() || dm->tblLocations.IsEmpty()) return -1;
    return dm->tblLocations.FieldByName("TERM_TYPE")->AsInteger();
}

void TfrmVM4400::UpdateMenus() {
    TIdleInput in;
    in.notebookEnabled = nbk->isEnabled();
    in.page = nbk->ActivePageIndex();
    in.editable = editable_;
    in.locationsExist = locationsExist_;
    in.locationHasTerminals = locationHasTerminals_;
    in.anyTerminal = anyTerminal_;
    in.relaySchedulesExist = relaySchedulesExist_;
    in.relayRowEditing = relayRowEditing_;
    in.logHasLines = !mmoPoll->toPlainText().isEmpty();
    Tdm* dm = Tdm::Instance();
    // The table number is used only on the Terminals, Locations and Relays pages; on other pages
    // the table fields of the input keep their defaults.
    const int table = in.page == pgTerminals ? tnTerminals : in.page == pgLocations ? tnLocations : tnRelays;
    if (dm && (in.page == pgTerminals || in.page == pgLocations || in.page == pgRelays)) {
        db::TDataSetState state{};
        bool eof = true, bof = true;
        dm->GetTableState(table, state, eof, bof);
        in.table = StateOf(state);
        in.atBeginning = bof;
        in.atEnd = eof;
        // On the Relays page the details table's state is read too; its end and beginning flags
        // are not used.
        if (in.page == pgRelays) {
            bool detEof = true, detBof = true;
            dm->GetTableState(tnRelayDetails, state, detEof, detBof);
            in.detailTable = StateOf(state);
        }
    }
    const TMenuEnabling m = MenuEnabling(in);
    // The five top menus are always set; the rest only when MenuEnabling answers applyRest.
    for (ui::MenuItem* top : {mniFile, mniEdit, mniRecord, mniOptions, mniHelp}) top->SetEnabled(m.topMenus);
    if (!m.applyRest) return;
    for (ui::MenuItem* edit : {mniCut, mniCopy, mniPaste, mniDelete, mniSelectAll}) edit->SetEnabled(m.editCommands);
    for (int i = 0; i < mnuEdit.Items().Count(); ++i) mnuEdit.Items().Items(i)->SetEnabled(m.editCommands);
    for (int i = 0; i < 6; ++i) mniPages[i]->SetEnabled(m.pageCommands[i]);
    mniPrint->SetEnabled(m.printLog);
    // When applyRecord is false the Assignments routine sets the record items itself.
    if (m.applyRecord) {
        mniNew->SetEnabled(m.recNew);
        mniModify->SetEnabled(m.recModify);
        mniSave->SetEnabled(m.recSave);
        mniCancel->SetEnabled(m.recCancel);
        mniRecDelete->SetEnabled(m.recDelete);
    } else {
        UpdateAssignmentsMenus();
    }
    mniEditFirst->SetEnabled(m.first);
    mniEditPrior->SetEnabled(m.prior);
    mniEditNext->SetEnabled(m.next);
    mniEditLast->SetEnabled(m.last);
    mniSchedule->SetEnabled(m.schedule);
}

void TfrmVM4400::UpdateButtons() {
    ui::ToolButton* recordButtons[] = {btnNew, btnEdit, btnSave, btnCancel, btnDelete};
    ui::ToolButton* navigator[] = {navFirst, navPrior, navNext, navLast};
    // A disabled notebook, as in the unattended run, turns off every tool button, Help included.
    if (!nbk->isEnabled()) {
        for (ui::ToolButton* b : recordButtons) b->setEnabled(false);
        for (ui::ToolButton* b : navigator) b->setEnabled(false);
        for (ui::ToolButton* b : {btnPrint, btnHand, btnPollSched, btnHelp}) b->setEnabled(false);
        return;
    }
    for (ui::ToolButton* b : {btnHand, btnPollSched, btnHelp}) b->setEnabled(true);
    switch (nbk->ActivePageIndex()) {
        case pgPolling: {
            for (ui::ToolButton* b : recordButtons) b->setEnabled(false);
            const int option = rgpPollingOpt->ItemIndex();
            // With All Terminals or All Locations chosen, every line is selected again on each
            // idle pass, so a click in the list cannot narrow it.
            if (option == loAllTerminals || option == loAllLocations) lstTermListPoll->SelectAll();
            btnPoll->setEnabled(PollEnabled(option, lstTermListPoll->SelCount(), lstTermListPoll->Count(), editable_));
            btnPollLogSave->setEnabled(editable_);
            btnPollLogConfig->setEnabled(editable_);
            break;
        }
        case pgDownload: {
            for (ui::ToolButton* b : navigator) b->setEnabled(false);
            for (ui::ToolButton* b : recordButtons) b->setEnabled(false);
            const int type = CurrentTerminalType();
            // The boxes are enabled by what the current location's terminal type offers; a
            // disabled panel below also disables all its boxes, whatever this enabling says.
            const TDownloadBoxes offered = DownloadBoxesOffered(type < 0 ? 0x7F : type);
            for (int i = 0; i < dbCount; ++i) chkDownload[i]->setEnabled(Box(offered, static_cast<TDownloadBox>(i)));
            btnDownload->setEnabled(DownloadEnabled(type < 0 ? 0x7F : type, rgpDownloadOpt->ItemIndex(),
                                                    lstTermListDownload->SelCount() > 0, DownloadBoxes(), editable_));
            pnlDwnCmds->setEnabled(editable_);
            pnlDwnSwitches->setEnabled(editable_);
            btnDownLogSave->setEnabled(editable_);
            break;
        }
        case pgTerminals:
            UpdateTerminalsControls();
            break;
        case pgLocations:
            UpdateLocationsControls();
            break;
        case pgRelays:
            UpdateRelaysControls();
            break;
        case pgAssignments:
            UpdateAssignmentsButtons();
            break;
        default:
            break;
    }
    // Print follows the Polling page's log only, on every page.
    btnPrint->setEnabled(!mmoPoll->toPlainText().isEmpty());
}

// Asks the page being left whether it may be left; on Relays the row question is asked only when
// the schedule question allowed the change. When allowed, all four data sources are disabled; the
// Polling and Download setups enable only the locations source again.
void TfrmVM4400::OnPageChange(bool& allowChange) {
    switch (nbk->ActivePageIndex()) {
        case pgTerminals:
            allowChange = ConfirmLeaveTerminal();
            break;
        case pgLocations:
            allowChange = ConfirmLeaveLocation();
            break;
        case pgRelays:
            allowChange = ConfirmLeaveRelaySchedule() && ConfirmLeaveRelayRow();
            break;
        default:
            allowChange = true;
            break;
    }
    if (allowChange) {
        if (Tdm* dm = Tdm::Instance())
            dm->EnableDataSources(false, {&dm->dtsLocations, &dm->dtsTerminals, &dm->dtsRelays, &dm->dtsRelayDet});
    }
}

void TfrmVM4400::OnPageChanged(int index) {
    // Cleared so that refocusing never goes back to a control of the page just left.
    lastControl_ = nullptr;
    switch (index) {
        case pgPolling:
        case pgDownload:
            if (Tdm* dm = Tdm::Instance()) dm->EnableDataSources(true, {&dm->dtsLocations});
            for (ui::ToolButton* b : {btnNew, btnEdit, btnSave, btnCancel, btnDelete}) b->SetHint("");
            // The navigator is detached from any table here.
            for (ui::ToolButton* b : {navFirst, navPrior, navNext, navLast}) b->setEnabled(false);
            FillTerminalLists();
            break;
        case pgTerminals:
            SetupTerminalsPage();
            break;
        case pgLocations:
            SetupLocationsPage();
            break;
        case pgRelays:
            SetupRelaysPage();
            break;
        case pgAssignments:
            SetupAssignmentsPage();
            break;
        default:
            // Any index outside the six pages throws.
            throw rtl::Exception("Invalid Page Index in TfrmVM4400.OnPageChanged");
    }
}

void TfrmVM4400::FillTerminalLists() {
    // All three lists are cleared even when there is no location to fill them from.
    lstTermList->Clear();
    lstTermListDownload->Clear();
    lstTermListPoll->Clear();
    Tdm* dm = Tdm::Instance();
    if (!dm || !dm->tblLocations.Active() || dm->tblLocations.IsEmpty()) return;
    TLocation location;
    location.Load(dm->tblLocations);
    location.LoadTerminals();
    // Every terminal's line is added to the three lists in the same order, so one row index names
    // the same terminal in each list.
    for (int i = 0; i < location.TerminalCount(); ++i) {
        const TTerminal& terminal = location.Terminals(i);
        const QString line = QString::fromStdString(terminal.TermNoText() + "      " + terminal.TermName());
        for (ui::ListBox* list : {lstTermList, lstTermListDownload, lstTermListPoll}) list->AddItem(line);
    }
}

bool TfrmVM4400::ClearKronosFifo() const {
    // A missing key reads as 1, so the FIFO is cleared unless the ini file sets the value to 0.
    return win::GetPrivateProfileInt("Kronos", "Clear Kronos FIFO", 1, "HORALIS.INI") != 0;
}

std::string TfrmVM4400::GetCompanyName() const {
    // Empty when there is no data module.
    std::string name;
    if (Tdm* dm = Tdm::Instance()) dm->GetCompanyName(name);
    return name;
}

void TfrmVM4400::mniAboutClick() {
    auto about = std::make_unique<shared::TfrmAbout>(this, "About Non-VBK Terminals", "VM4400 Horalis Version");
    about->ShowModal();
}

void TfrmVM4400::OnSchedule() {
    {
        // frmSchedule_ is set while the dialog is modal so AppIdle hands its updates to the
        // dialog, and cleared both on an exception and on a normal end before the block destroys
        // the dialog.
        auto dialog = ui::Create<TfrmSchedule>(this);
        frmSchedule_ = dialog.get();
        try {
            dialog->ShowModal();
        } catch (...) {
            frmSchedule_ = nullptr;
            throw;
        }
        frmSchedule_ = nullptr;
    }
    // Tells the other programs that the schedules may have changed.
    win::PostMessage(win::HWND_BROADCAST, 1074, 0, 0);
}

void TfrmVM4400::mniSettingsClick() {
    // The dialog edits a copy; only OK stores it in the field and in the settings.
    bool rawMessages = logRawMessages_;
    if (TfrmSettings::Execute(rawMessages, this) != ui::mrOk) return;
    logRawMessages_ = rawMessages;
    settings_->WriteBool("Misc", "Log Raw Messages", logRawMessages_, false);
}

void TfrmVM4400::FormCloseQuery(bool& canClose) {
    // Read-only or unattended, the close goes on with canClose as given and nothing is asked.
    if (!editable_ || !nbk->isEnabled()) return;
    // The log question comes only for a modified log with auto save off; a cancel there stops the
    // close before any record question.
    if (LogModified() && !settings_->ReadBool("Log File", "Auto Save", true) && !AskToSaveLog()) {
        canClose = false;
        return;
    }
    // Each page's leave question runs only while the ones before it allowed the close.
    canClose =
        ConfirmLeaveTerminal() && ConfirmLeaveLocation() && ConfirmLeaveRelaySchedule() && ConfirmLeaveRelayRow();
    Tdm* dm = Tdm::Instance();
    // The trimmed location name stored here is what FormShow locates at the next show.
    if (canClose && dm && dm->tblLocations.Active() && !dm->tblLocations.IsEmpty())
        settings_->WriteString("Application", "Location",
                               rtl::Trim(dm->tblLocations.FieldByName("LOCATION")->AsString()), "");
}

void TfrmVM4400::FormClose(ui::TCloseAction& /*action*/) {
    // The window hides: the log is cleared (asking about an unsaved one) and the options stored.
    OnLogClearClick();
    WriteSettings();
}

namespace {
// Outlives the window, so the program can read the status after the window was freed; kExitOk
// until a window is destroyed.
int lastExitStatus = kExitOk;
}  // namespace

int TfrmVM4400::LastExitStatus() { return lastExitStatus; }

void TfrmVM4400::FormDestroy() {
    // Copies this window's exit status into the file-level value LastExitStatus answers.
    lastExitStatus = exitStatus_;
    // The data module outlives the window: its location moves no longer reach the pages.
    if (Tdm* dm = Tdm::Instance(); dm && dm == boundTo_) dm->dtsLocations.OnDataChange = nullptr;
    // The idle and activation handlers are removed so the application no longer calls into this
    // window.
    RemoveIdle();
    ui::Application().OnActivate = nullptr;
}

}  // namespace poller
