// The main window's record commands, shared by the tool bar, the Record menu and the Edit menu: each
// acts on the current page's table or calls the page's own routine; the Browse commands, the Edit menu's
// clipboard commands, the start of the employee terminal settings editor, Exit and the memory of the
// last data-entry control left.
#include <QEvent>
#include <QWidget>

#include "platform/rtl/Exception.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/win/Processes.h"
#include "poller/app/RecordCommands.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/data/Tdm.h"

namespace poller {

namespace {

// Reports a watched control's loss of focus.
class ExitWatcher : public QObject {
public:
    // Sends the record, navigation and Edit-menu commands from the menus, tool bar and navigator
    // buttons to per-page handlers, chosen by the notebook's active page index, and remembers the
    // last data-entry control that lost focus. WireRecordCommands binds every source to one
    // handler per command, so each source runs the same code. New, Modify, Save, Cancel and Delete
    // first disable the five record buttons and then switch on the page. Save, Cancel and Delete
    // end by recomputing the existence flags. One ExitWatcher per window feeds OnExitControl, and
    // RefocusLastControl uses the control it remembers.
    ExitWatcher(QObject* parent, std::function<void(QWidget*)> onExit) : QObject(parent), onExit_(std::move(onExit)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            if (auto* widget = qobject_cast<QWidget*>(watched)) onExit_(widget);
        // Returning false lets the watched control handle its focus-out as usual; the filter only
        // observes and never swallows the event.
        return false;
    }

private:
    std::function<void(QWidget*)> onExit_;
};

// The texts of the start results below 32 that have one.
const char* StartErrorText(unsigned result) {
    // Only results below 32 reach here. Any result not listed yields null, and OnHandClick then
    // shows no message at all.
    switch (result) {
        case 0:
            return "The system is out of memory or resources.";
        case 2:
            return "The specified file was not found.";
        case 3:
            return "The specified path was not found.";
        case 11:
            return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
        default:
            return nullptr;
    }
}

// This is the Windows SW_SHOWNORMAL show command, which opens the started program's window at its
// normal size and position.
constexpr int kSwShowNormal = 1;

}  // namespace

// Both Delete menu items and the Delete tool button go to OnDeleteClick, and the navigator buttons
// reuse the Record menu's First, Prior, Next and Last handlers.
void TfrmVM4400::WireRecordCommands() {
    // Wraps a no-argument handler in the MenuItem click signature, dropping the clicked item.
    auto bind = [](ui::MenuItem* item, std::function<void()> click) {
        item->OnClick = [click](ui::MenuItem&) { click(); };
    };
    bind(mniNew, [this] { OnNewClick(); });
    bind(mniModify, [this] { OnEditClick(); });
    bind(mniSave, [this] { OnSaveClick(); });
    bind(mniCancel, [this] { OnCancelClick(); });
    bind(mniRecDelete, [this] { OnDeleteClick(); });
    bind(mniDelete, [this] { OnDeleteClick(); });
    bind(mniEditFirst, [this] { mniEditFirstClick(); });
    bind(mniEditPrior, [this] { mniEditPriorClick(); });
    bind(mniEditNext, [this] { mniEditNextClick(); });
    bind(mniEditLast, [this] { mniEditLastClick(); });
    bind(mniCut, [this] { mniCutClick(); });
    bind(mniCopy, [this] { mniCopyClick(); });
    bind(mniPaste, [this] { mniPasteClick(); });
    bind(mniSelectAll, [this] { mniSelectAllClick(); });
    bind(mniHand, [this] { OnHandClick(); });
    bind(mniFileExit, [this] { mniFileExitClick(); });
    // The pop-up menu: Cut, Copy, Paste, Delete, Select All.
    const std::function<void()> popup[] = {[this] { mniCutClick(); }, [this] { mniCopyClick(); },
                                           [this] { mniPasteClick(); }, [this] { OnDeleteClick(); },
                                           [this] { mniSelectAllClick(); }};
    // The pop-up items are bound by position, so reordering that menu changes which command each
    // entry runs. At most five are bound; further items stay unbound, and with fewer items the
    // rest of the table goes unused.
    for (int i = 0; i < mnuEdit.Items().Count() && i < 5; ++i) bind(mnuEdit.Items().Items(i), popup[i]);
    btnNew->OnClick = [this] { OnNewClick(); };
    btnEdit->OnClick = [this] { OnEditClick(); };
    btnSave->OnClick = [this] { OnSaveClick(); };
    btnCancel->OnClick = [this] { OnCancelClick(); };
    btnDelete->OnClick = [this] { OnDeleteClick(); };
    navFirst->OnClick = [this] { mniEditFirstClick(); };
    navPrior->OnClick = [this] { mniEditPriorClick(); };
    navNext->OnClick = [this] { mniEditNextClick(); };
    navLast->OnClick = [this] { mniEditLastClick(); };
    btnHand->OnClick = [this] { OnHandClick(); };
}

// Every record command starts here. The buttons come back only through a page's enabling routine,
// such as UpdateRelaysControls, which sets each one from the new table state.
void TfrmVM4400::DisableRecordButtons() {
    for (ui::ToolButton* b : {btnNew, btnEdit, btnSave, btnCancel, btnDelete}) b->setEnabled(false);
}

void TfrmVM4400::OnNewClick() {
    DisableRecordButtons();
    Tdm* dm = Tdm::Instance();
    // An active page outside the cases below does nothing and leaves the record buttons disabled.
    switch (nbk->ActivePageIndex()) {
        case pgTerminals:
            NewTerminal();
            break;
        case pgLocations:
            NewLocation();
            break;
        case pgRelays:
            // On the Relays page a new schedule is appended to tblRelays directly; there is no
            // page routine for it.
            dm->tblRelays.Append();
            break;
        case pgAssignments:
            NewAssignments();
            break;
        default:
            break;
    }
}

void TfrmVM4400::OnEditClick() {
    DisableRecordButtons();
    Tdm* dm = Tdm::Instance();
    switch (nbk->ActivePageIndex()) {
        case pgTerminals:
            // Selecting several terminals only triggers this notice; the edit below still covers
            // just the current row.
            if (lstTermList->SelCount() > 1)
                ui::MessageDlg(
                    "You have selected edit with a range of terminals selected.\nOnly the current record displayed "
                    "in the Terminal area will be edited",
                    ui::mtInformation, {ui::mbOK});
            dm->tblTerminals.Edit();
            break;
        case pgLocations:
            // The transaction opened here is what OnCancelClick rolls back for this page.
            dm->dbsTandA.StartTransaction();
            dm->tblLocations.Edit();
            break;
        case pgRelays:
            dm->tblRelays.Edit();
            break;
        default:
            break;
    }
}

void TfrmVM4400::OnSaveClick() {
    DisableRecordButtons();
    const int page = nbk->ActivePageIndex();
    switch (page) {
        case pgTerminals:
            SaveTerminal();
            break;
        case pgLocations:
            SaveLocation();
            break;
        case pgRelays:
            SaveRelaySchedule();
            break;
        default:
            break;
    }
    // The existence flags are recomputed only for pages whose index is pgTerminals or higher, so
    // this depends on the order of the page constants.
    if (page >= pgTerminals) ComputeExistenceFlags();
}

void TfrmVM4400::OnCancelClick() {
    DisableRecordButtons();
    Tdm* dm = Tdm::Instance();
    const int page = nbk->ActivePageIndex();
    switch (page) {
        case pgTerminals:
            dm->tblTerminals.Cancel();
            break;
        case pgLocations:
            dm->tblLocations.Cancel();
            // The check keeps a cancel from calling Rollback when no transaction is open, for
            // example after New rather than Modify.
            if (dm->dbsTandA.InTransaction()) dm->dbsTandA.Rollback();
            break;
        case pgRelays:
            dm->tblRelays.Cancel();
            break;
        default:
            break;
    }
    if (page >= pgTerminals) ComputeExistenceFlags();
}

void TfrmVM4400::OnDeleteClick() {
    DisableRecordButtons();
    const int page = nbk->ActivePageIndex();
    switch (page) {
        case pgTerminals:
            DeleteTerminals();
            break;
        case pgLocations:
            DeleteLocation();
            break;
        case pgRelays:
            DeleteRelaySchedule();
            break;
        case pgAssignments:
            DeleteAssignments(false);
            break;
        default:
            break;
    }
    if (page >= pgTerminals) ComputeExistenceFlags();
}

// The second argument picks the move: 0 first, 1 prior, 2 next, 3 last. The page index tells
// NavigateTable which table to move.
void TfrmVM4400::mniEditFirstClick() { Tdm::Instance()->NavigateTable(nbk->ActivePageIndex(), 0); }
void TfrmVM4400::mniEditPriorClick() { Tdm::Instance()->NavigateTable(nbk->ActivePageIndex(), 1); }
void TfrmVM4400::mniEditNextClick() { Tdm::Instance()->NavigateTable(nbk->ActivePageIndex(), 2); }
void TfrmVM4400::mniEditLastClick() { Tdm::Instance()->NavigateTable(nbk->ActivePageIndex(), 3); }

// Pages from pgPolling through pgRelays ignore clipboard commands, the assignments page acts on
// them, and any other index throws.
bool ClipboardCommandActs(int page) {
    if (page >= pgPolling && page <= pgRelays) return false;
    if (page != pgAssignments) throw rtl::Exception("Invalid Page Index");
    return true;
}

// Returns whether the caller may leave the edited row. Yes returns the save's result, so a failed
// save keeps the user on the row. No runs cancel and allows leaving. Cancel, or closing the box,
// refocuses and refuses.
bool AskToLeaveEditedRow(const std::function<bool()>& save, const std::function<void()>& cancel,
                         const std::function<void()>& refocus) {
    switch (ui::MessageDlg("Would you like to save the changes to the current record?", ui::mtConfirmation,
                           {ui::mbYes, ui::mbNo, ui::mbCancel})) {
        case ui::mrYes:
            return save();
        case ui::mrNo:
            cancel();
            return true;
        default:
            refocus();
            return false;
    }
}

namespace {
void ClipboardCommand(int page, const std::function<void()>& onAssignments) {
    if (ClipboardCommandActs(page)) onAssignments();
}
}  // namespace

void TfrmVM4400::mniCutClick() {
    ClipboardCommand(nbk->ActivePageIndex(), [this] { CutAssignments(); });
}
void TfrmVM4400::mniCopyClick() {
    ClipboardCommand(nbk->ActivePageIndex(), [this] { CopyAssignments(); });
}
void TfrmVM4400::mniPasteClick() {
    ClipboardCommand(nbk->ActivePageIndex(), [this] { PasteAssignments(); });
}
void TfrmVM4400::mniSelectAllClick() {
    ClipboardCommand(nbk->ActivePageIndex(), [this] { SelectAllEmployees(); });
}

void TfrmVM4400::OnHandClick() {
    // The program and its one argument go as an argument vector, so a folder with blanks stays one path.
    const unsigned result = win::WinExec(win::ProgramStart{GetSettingsEditorPath(), {"P"}, {}}, kSwShowNormal);
    // A result of 32 or more means the program started. Lower values are failures, and only those
    // that StartErrorText knows are reported.
    if (result >= 32) return;
    if (const char* text = StartErrorText(result)) ui::MessageDlg(text, ui::mtError, {ui::mbOK});
}

void TfrmVM4400::mniFileExitClick() { Close(); }

void TfrmVM4400::OnExitControl(QWidget* control) {
    // A null control is ignored, so the remembered control is kept.
    if (control) lastControl_ = control;
}

void TfrmVM4400::WatchExit(QWidget* control) {
    static const char* const kWatcherName = "exitWatcher";
    // The watcher is found again by its object name among the window's direct children. Repeated
    // calls therefore share one filter, which the window owns as its parent.
    auto* watcher = findChild<ExitWatcher*>(kWatcherName, Qt::FindDirectChildrenOnly);
    if (!watcher) {
        watcher = new ExitWatcher(this, [this](QWidget* widget) { OnExitControl(widget); });
        watcher->setObjectName(kWatcherName);
    }
    control->installEventFilter(watcher);
}

void TfrmVM4400::RefocusLastControl() {
    // Only a control that is still enabled and visible takes focus. Before any watched control has
    // lost focus, lastControl_ is null and nothing happens.
    if (lastControl_ && lastControl_->isEnabled() && lastControl_->isVisible()) lastControl_->setFocus();
}

}  // namespace poller
