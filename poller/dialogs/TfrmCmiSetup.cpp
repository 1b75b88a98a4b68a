/*
 * Builds and runs the "CMI Setup" dialog for one location. The combo lists the program folder's
 * *.cmi files, and Download writes the chosen name into each selected terminal of the location
 * given by SetLocation, then closes with mrOk. The two lists hold non-supervisors and supervisors;
 * the move buttons change each employee's supervisor mark and load both lists again. CMI Desk runs
 * the editor while the dialog keeps serving messages, then lists the files afresh. UpdateControls
 * enables the controls by the write permission, except while the editor runs.
 */
#include "poller/dialogs/TfrmCmiSetup.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/win/FindFile.h"
#include "platform/win/Processes.h"
#include "poller/com/ComHost.h"
#include "poller/dialogs/DialogRoutines.h"
#include "poller/records/EmployeeRoutines.h"
#include "poller/records/TEmployeeList.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/records/Utils.h"

namespace poller {

TfrmCmiSetup::TfrmCmiSetup(std::string programDir, std::string cmiDeskPath, QWidget* owner)
    : TSetupForm(rkCmiSetup, owner), programDir_(std::move(programDir)), cmiDeskPath_(std::move(cmiDeskPath)) {
    SetClassName("TfrmCmiSetup");
    SetCaption("CMI Setup");
    auto* layout = new QGridLayout(this);
    grpApp = new QGroupBox("Application", this);
    auto* app = new QHBoxLayout(grpApp);
    cbxApp = new ui::ComboBox(grpApp);
    cbxApp->setObjectName("cbxApp");
    // The combo is sorted, so after a reload IndexOf finds a name wherever it now falls.
    cbxApp->SetSorted(true);
    cbxApp->setMinimumWidth(200);
    app->addWidget(cbxApp, 1);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const auto list = [&](const char* name) {
        auto* box = new ui::ListBox(this);
        box->setObjectName(name);
        box->SetMultiSelect(true);
        box->setFont(fixed);
        // The lists use a fixed-pitch font at least 40 characters wide, so the text of each line
        // stays in columns.
        box->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(40, 'X')));
        return box;
    };
    lstEmps = list("lstEmps");
    lstSupers = list("lstSupers");
    btnAdd = new QPushButton("Add", this);
    btnAddAll = new QPushButton("All", this);
    btnRemove = new QPushButton("Remove", this);
    btnRemoveAll = new QPushButton("All", this);
    btnAdd->setObjectName("btnAdd");
    btnAddAll->setObjectName("btnAddAll");
    btnRemove->setObjectName("btnRemove");
    btnRemoveAll->setObjectName("btnRemoveAll");
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (QPushButton* b : {btnAdd, btnAddAll}) middle->addWidget(b);
    middle->addSpacing(16);
    for (QPushButton* b : {btnRemove, btnRemoveAll}) middle->addWidget(b);
    middle->addStretch(1);

    btnDownload = new QPushButton("Download", this);
    btnDownload->setObjectName("btnDownload");
    // Download is the default button, so Enter stores the file and closes the dialog.
    btnDownload->setDefault(true);
    btnCMIDesk = new QPushButton("CMI Desk", this);
    btnCMIDesk->setObjectName("btnCMIDesk");
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnDownload, btnCMIDesk, btnClose}) buttons->addWidget(b);

    layout->addWidget(grpApp, 0, 0, 1, 3);
    layout->addWidget(new QLabel("Employees", this), 1, 0);
    layout->addWidget(new QLabel("Supervisors", this), 1, 2);
    layout->addWidget(lstEmps, 2, 0);
    layout->addLayout(middle, 2, 1);
    layout->addWidget(lstSupers, 2, 2);
    layout->addLayout(buttons, 3, 0, 1, 3);

    // Close ends the dialog with mrCancel and also answers Escape; only Download sets mrOk.
    BindModalResult(btnClose, ui::mrCancel);
    SetCancelButton(btnClose);
    connect(btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
    connect(btnCMIDesk, &QPushButton::clicked, this, [this] { btnCMIDeskClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnAddAll, &QPushButton::clicked, this, [this] { btnAddAllClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnRemoveAll, &QPushButton::clicked, this, [this] { btnRemoveAllClick(); });
    resize(760, 420);
}

void TfrmCmiSetup::FormCreate() {
    // With no location set, FormShow preselects nothing and Download stores nothing.
    location_ = nullptr;
    LoadApplications();
}

void TfrmCmiSetup::LoadApplications() {
    cbxApp->Clear();
    for (const std::string& name : ListProgramDirFiles(programDir_, "*.cmi"))
        cbxApp->AddItem(QString::fromStdString(name));
}

void TfrmCmiSetup::FormShow() {
    // An application is preselected only when exactly one terminal is selected; with none or
    // several, the combo starts empty.
    cbxApp->SetItemIndex(-1);
    if (location_ && location_->SelectedTerminalCount() == 1) {
        const TTerminal& terminal = location_->Terminals(location_->FirstSelectedTerminal());
        cbxApp->SetItemIndex(cbxApp->IndexOf(QString::fromStdString(terminal.AppName())));
    }
    // The wait cursor stays for the duration of both list loads.
    TWaitCursor wait;
    LoadSupervisors();
    LoadEmployees();
}

void TfrmCmiSetup::LoadSupervisors() {
    lstSupers->Clear();
    TSupervisorList list;
    list.Load();
    std::vector<std::string> lines;
    list.FillStrings(lines);
    for (const std::string& line : lines) lstSupers->AddItem(QString::fromStdString(line));
}

void TfrmCmiSetup::LoadEmployees() {
    lstEmps->Clear();
    TNonSupervisorList list;
    list.Load();
    std::vector<std::string> lines;
    list.FillStrings(lines);
    for (const std::string& line : lines) lstEmps->AddItem(QString::fromStdString(line));
}

void TfrmCmiSetup::ReloadLists() {
    LoadSupervisors();
    LoadEmployees();
}

void TfrmCmiSetup::MarkSelected(ui::ListBox& list, bool supervisor) {
    TWaitCursor wait;
    for (int i = FirstSelectedIndex(list); IsValidIndex(i, list.Count()); NextSelectedIndex(list, i)) {
        TEmployee employee;
        // The trimmed line goes through CodeBeforeBlank and is looked up as an EmpNo; a line with
        // no matching employee is skipped.
        if (employee.FindByEmpNo(CodeBeforeBlank(rtl::Trim(list.Items(i).toStdString()))))
            employee.SetSupervisor(supervisor);
    }
    // Both lists are rebuilt because each marked employee now belongs on the other side.
    ReloadLists();
}

void TfrmCmiSetup::MarkAll(bool supervisor) {
    TWaitCursor wait;
    // Adding takes everyone who is not a supervisor; removing every supervisor.
    std::unique_ptr<TEmployeeList> list;
    if (supervisor)
        list = std::make_unique<TNonSupervisorList>();
    else
        list = std::make_unique<TSupervisorList>();
    list->Load();
    // Every employee the list loaded gets the new mark; for Add that is every non-supervisor.
    for (int i = 0; i < list->Count(); ++i) list->Items(i)->SetSupervisor(supervisor);
    ReloadLists();
}

void TfrmCmiSetup::btnAddClick() { MarkSelected(*lstEmps, true); }
void TfrmCmiSetup::btnRemoveClick() { MarkSelected(*lstSupers, false); }
void TfrmCmiSetup::btnAddAllClick() { MarkAll(true); }
void TfrmCmiSetup::btnRemoveAllClick() { MarkAll(false); }

void TfrmCmiSetup::btnDownloadClick() {
    // Without a location nothing is stored, but the dialog still closes with mrOk.
    if (location_) {
        const std::string name = cbxApp->Text().toStdString();
        for (int i = 0; i < location_->TerminalCount(); ++i)
            if (location_->Terminals(i).Selected()) location_->Terminals(i).SetAppName(name);
    }
    SetModalResult(ui::mrOk);
}

void TfrmCmiSetup::btnCMIDeskClick() {
    // The buttons are disabled so the user cannot download, close or start a second editor while
    // this one runs.
    for (QPushButton* b : {btnDownload, btnCMIDesk, btnClose}) b->setEnabled(false);
    // The chosen name is kept before the run because LoadApplications clears the combo; with
    // nothing chosen, the editor starts with no arguments.
    const QString selected = cbxApp->ItemIndex() >= 0 ? cbxApp->Text() : QString();
    win::ProgramStart start;
    start.program = cmiDeskPath_;
    if (!selected.isEmpty()) start.arguments = {"L", JoinProgramDirFile(programDir_, selected.toStdString())};
    std::unique_ptr<win::Process> editor = win::Process::Create(start);
    // If the editor cannot start, the error is shown and the dialog closes with mrCancel.
    if (!editor) {
        ErrorBox("Unable to launch " + cmiDeskPath_);
        SetModalResult(ui::mrCancel);
        return;
    }
    deskRunning_ = true;
    // Messages keep being processed while the editor runs, so the window repaints and the idle
    // handler calls UpdateControls; deskRunning_ keeps those calls from re-enabling the buttons.
    editor->WaitServingMessages([] { ui::Application().ProcessMessages(); });
    deskRunning_ = false;
    LoadApplications();
    // The file picked before the run is selected again in the new listing.
    cbxApp->SetItemIndex(cbxApp->IndexOf(selected));
    for (QPushButton* b : {btnDownload, btnCMIDesk, btnClose}) b->setEnabled(true);
}

void TfrmCmiSetup::UpdateControls(QObject* /*sender*/, bool writable, bool& /*done*/) {
    // While the editor runs its three buttons stay as the run left them.
    if (deskRunning_) return;
    cbxApp->setEnabled(writable);
    // Download needs a chosen file: ItemIndex -1 keeps it disabled even when writable.
    btnDownload->setEnabled(writable && cbxApp->ItemIndex() >= 0);
    // The move buttons need at least one selected line, and the All buttons need at least one
    // line.
    btnAdd->setEnabled(writable && lstEmps->SelCount() > 0);
    btnRemove->setEnabled(writable && lstSupers->SelCount() > 0);
    btnAddAll->setEnabled(writable && lstEmps->Count() > 0);
    btnRemoveAll->setEnabled(writable && lstSupers->Count() > 0);
}

ui::TModalResult TfrmCmiSetup::Execute(TLocation& location, const std::string& programDir,
                                       const std::string& cmiDeskPath, QWidget* owner) {
    auto dialog = ui::Create<TfrmCmiSetup>(programDir, cmiDeskPath, owner);
    // The location is set before ShowModal so that FormShow sees it when it preselects the
    // application.
    dialog->SetLocation(&location);
    return dialog->ShowModal();
}

}  // namespace poller
