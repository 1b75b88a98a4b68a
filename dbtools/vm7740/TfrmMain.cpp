/*
 * Builds the main window: the File, Options and Help menus and a grid of five command buttons,
 * each with an explanation beside it. The Options menu items and the buttons call the same
 * handlers. Each command opens a dialog from Dialogs, and a null entry makes that command do
 * nothing. Enabled states are read and written as a TCommandState. DisableForRestoredArchive turns
 * off Backup, Restore and Archive, and a successful Unarchive turns those and Merge back on.
 */
#include "dbtools/vm7740/TfrmMain.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/vm7740/TAboutBox.h"
#include "dbtools/vm7740/TfrmArchive.h"
#include "dbtools/vm7740/TfrmBackup.h"
#include "dbtools/vm7740/TfrmLog.h"
#include "dbtools/vm7740/TfrmMerge.h"
#include "dbtools/vm7740/TfrmRestore.h"
#include "dbtools/vm7740/TfrmSchedule.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/Menus.h"
#include "platform/win/Help.h"

namespace vm7740 {

TfrmMain::TfrmMain() {
    SetCaption("Database Maintenance");
    SetBorderStyle(ui::bsDialog);
    MainMenu1 = std::make_unique<ui::MainMenu>(this);
    ui::MenuItem& bar = MainMenu1->Items();
    ui::MenuItem* file = bar.Add("&File");
    Exit1 = file->Add("E&xit");
    ui::MenuItem* options = bar.Add("&Options");
    Backup1 = options->Add("&Backup");
    Restore1 = options->Add("&Restore");
    Archive1 = options->Add("&Archive");
    Schedule1 = options->Add("&Schedule");
    ViewLogFile1 = options->Add("View Log File");
    ui::MenuItem* help = bar.Add("&Help");
    // One row per Help menu item. Rows with a null file get a menu item but no click handler.
    const struct {
        const char* caption;
        const char* file;
        unsigned command;
        unsigned long context;
    } helpItems[] = {
        {"&Help", "VM1000.HLP", win::HELP_CONTEXT, 2001},
        {"&Contents", "VM1000.HLP", win::HELP_CONTENTS, 0},
        {"&Search for help on", "VM1000.HLP", win::HELP_PARTIALKEY, 0},
        {"&How to use help", "winhelp.hlp", win::HELP_CONTENTS, 0},
        {"-", nullptr, 0, 0},
        {"&Keyboard", "VM1000.HLP", win::HELP_CONTEXT, 126},
        {"&Glossary", "HORGLOSS.HLP", win::HELP_CONTENTS, 0},
        {"H&ow do I", "VM1000.HLP", win::HELP_CONTEXT, 101},
        {"-", nullptr, 0, 0},
    };
    // help->Add is called for every row in table order, so the About item added after the loop
    // comes last.
    for (const auto& h : helpItems) {
        ui::MenuItem* item = help->Add(h.caption);
        if (!h.file) continue;
        // h is captured by value, so each handler keeps its own row after the loop ends.
        item->OnClick = [this, h](ui::MenuItem&) { Help(h.file, h.command, h.context); };
    }
    About1 = help->Add("About Database Maintenance");
    // A new About box is created on each click.
    About1->OnClick = [](ui::MenuItem&) { ui::Create<TAboutBox>()->ShowModal(); };
    Exit1->OnClick = [](ui::MenuItem&) { ui::Application().Terminate(); };

    auto* grid = new QGridLayout;
    // Each command puts its button top-aligned in column 0 and a wrapping label in column 1;
    // column 1 takes the spare width (see setColumnStretch below).
    auto addCommand = [&](int row, const char* caption, const char* text) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setMinimumWidth(90);
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setWordWrap(true);
        grid->addWidget(button, row, 0, Qt::AlignTop);
        grid->addWidget(label, row, 1);
        return button;
    };
    btnBackup = addCommand(0, "&Backup", "Backup all Horalis tables to a network drive or to multiple floppy disks.  ");
    btnRestore = addCommand(1, "&Restore", "Restore all or selected Horalis tables from a previous backup.  ");
    btnArchive = addCommand(2, "&Archive", "Archive Horalis data to conserve disk space and increase performance.");
    btnRestoreArchive =
        addCommand(3, "&Unarchive", "Restore Horalis to its original state. (Prior to restoring archive)");
    btnMerge = addCommand(4, "&Merge", "Merge data from a previously archived data set.");
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1->Bar());
    layout->addLayout(grid);
    resize(470, 300);
    ui::Connect(btnBackup, &QPushButton::clicked, this, &TfrmMain::btnBackupClick);
    ui::Connect(btnRestore, &QPushButton::clicked, this, &TfrmMain::btnRestoreClick);
    ui::Connect(btnArchive, &QPushButton::clicked, this, &TfrmMain::btnArchiveClick);
    ui::Connect(btnMerge, &QPushButton::clicked, this, &TfrmMain::btnMergeClick);
    ui::Connect(btnRestoreArchive, &QPushButton::clicked, this, &TfrmMain::btnRestoreArchiveClick);
    Backup1->OnClick = [this](ui::MenuItem&) { btnBackupClick(); };
    Restore1->OnClick = [this](ui::MenuItem&) { btnRestoreClick(); };
    Archive1->OnClick = [this](ui::MenuItem&) { btnArchiveClick(); };
    Schedule1->OnClick = [this](ui::MenuItem&) { Schedule1Click(); };
    ViewLogFile1->OnClick = [this](ui::MenuItem&) { ViewLogFile1Click(); };
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
    // This check comes before anything else: when CloseAutoProcess returns false, the window never
    // gets its command state.
    if (!CloseAutoProcess()) throw EProgramEnd(kExitRefused);
    // The unattended backup never shows this window: its buttons are nobody's, and a missing data directory
    // is said once, by the backup that needs it.
    if (!ui::Application().Unattended()) SetCommandState(StartCommandState());
}

TCommandState TfrmMain::CommandState() const {
    // The values go in aggregate order, so they must match the field order of TCommandState.
    return {btnBackup->isEnabled(), btnRestore->isEnabled(), btnArchive->isEnabled(), btnMerge->isEnabled(),
            btnRestoreArchive->isEnabled()};
}

void TfrmMain::SetCommandState(const TCommandState& state) {
    // The menu's Backup, Restore and Archive open the same dialogs as their buttons: offered with them.
    btnBackup->setEnabled(state.backup);
    Backup1->SetEnabled(state.backup);
    btnRestore->setEnabled(state.restore);
    Restore1->SetEnabled(state.restore);
    btnArchive->setEnabled(state.archive);
    Archive1->SetEnabled(state.archive);
    // Merge and Unarchive exist only as buttons, so they have no menu item to keep in step.
    btnMerge->setEnabled(state.merge);
    btnRestoreArchive->setEnabled(state.unarchive);
}

void TfrmMain::DisableForRestoredArchive() {
    TCommandState state = CommandState();
    // Merge and Unarchive are left as they were.
    state.backup = state.restore = state.archive = false;
    SetCommandState(state);
}

void TfrmMain::btnBackupClick() {
    // Dialogs is filled after construction; until then, and for any entry left null, the command
    // does nothing.
    if (Dialogs.frmBackup) Dialogs.frmBackup->ShowModal();
}

void TfrmMain::btnRestoreClick() {
    if (Dialogs.frmRestore) Dialogs.frmRestore->ShowModal();
}

void TfrmMain::btnArchiveClick() {
    if (Dialogs.frmArchive) Dialogs.frmArchive->ShowModal();
}

void TfrmMain::btnMergeClick() {
    if (Dialogs.frmMerge) Dialogs.frmMerge->ShowModal();
}

void TfrmMain::Schedule1Click() {
    if (Dialogs.frmSchedule) Dialogs.frmSchedule->ShowModal();
}

// A new log form is created on each click, so its FormCreate reloads the current log.
void TfrmMain::ViewLogFile1Click() { ui::Create<TfrmLog>()->ShowModal(); }

void TfrmMain::btnRestoreArchiveClick() {
    // When Unarchive returns false, the command state is left unchanged.
    if (!Unarchive()) return;
    TCommandState state = CommandState();
    // Unarchive keeps its current state; the other four are all offered again.
    state.backup = state.restore = state.merge = state.archive = true;
    SetCommandState(state);
}

void TfrmMain::Help(const char* file, unsigned command, unsigned long context) {
    // A partial-key search gets an empty string in place of the number; every other command passes
    // the row's context, e.g. the Keyboard row passes 126 with HELP_CONTEXT.
    if (command == win::HELP_PARTIALKEY)
        win::WinHelp(file, command, std::string());
    else
        win::WinHelp(file, command, context);
}

}  // namespace vm7740
