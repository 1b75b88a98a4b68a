/*
 * Builds the suite menu window, which logs a user in and starts the home folder's programs. The
 * constructor lays out the widgets and wires the buttons, and FormCreate then fills the user box
 * and the program list from the installation. Each start keeps its process in started_ and
 * switches on tmrReap. Each tick of that timer drops the processes that have finished and switches
 * the timer off once none remain.
 */
#include "tools/standins/TfrmSuiteMenu.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/Timer.h"
#include "platform/win/Processes.h"
#include "tools/standins/SuiteMenu.h"

namespace standins {

TfrmSuiteMenu::TfrmSuiteMenu() {
    // Other processes look the window up by this class and title; with no title configured, the
    // tests see "Horalis".
    SetClassName(kMenuClassName);
    SetCaption(MenuTitle());
    setObjectName("frmSuiteMenu");

    auto* login = new QGroupBox("Log In", this);
    cboUser = new QComboBox(login);
    cboUser->setObjectName("cboUser");
    cboUser->setMinimumWidth(160);
    btnLogIn = new QPushButton("&Log In", login);
    btnLogIn->setObjectName("btnLogIn");
    lblUser = new QLabel(login);
    lblUser->setObjectName("lblUser");
    auto* loginRow = new QHBoxLayout;
    loginRow->addWidget(new QLabel("User ID:", login));
    loginRow->addWidget(cboUser, 1);
    loginRow->addWidget(btnLogIn);
    auto* loginBox = new QVBoxLayout(login);
    loginBox->addLayout(loginRow);
    loginBox->addWidget(lblUser);

    auto* programs = new QGroupBox("Programs", this);
    lstPrograms = new QListWidget(programs);
    lstPrograms->setObjectName("lstPrograms");
    btnStart = new QPushButton("&Start", programs);
    btnStart->setObjectName("btnStart");
    auto* programsBox = new QVBoxLayout(programs);
    programsBox->addWidget(lstPrograms);
    programsBox->addWidget(btnStart, 0, Qt::AlignRight);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    tmrReap = new ui::Timer(this);
    tmrReap->SetInterval(250);
    // The timer stays off until a program starts, so an idle menu never polls.
    tmrReap->SetEnabled(false);
    tmrReap->OnTimer = [this] { tmrReapTimer(); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(login);
    layout->addWidget(programs, 1);
    layout->addWidget(lblStatus);
    resize(420, 360);

    connect(btnLogIn, &QPushButton::clicked, this, [this] { btnLogInClick(); });
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(lstPrograms, &QListWidget::itemDoubleClicked, this, [this] { btnStartClick(); });
}

TfrmSuiteMenu::~TfrmSuiteMenu() = default;

void TfrmSuiteMenu::FormCreate() {
    // An installation without a user table still gets its menu: the logged-in user stays as recorded.
    try {
        // If InstallationUsers throws, no name is added and the status line says why; the login
        // row stays usable.
        for (const std::string& user : InstallationUsers()) cboUser->addItem(QString::fromStdString(user));
    } catch (const std::exception& e) {
        lblStatus->setText(QString::fromStdString(std::string("No users: ") + e.what()));
    }
    // findText gives -1 when the recorded user is not listed or none is recorded; the box then
    // keeps the row it already shows.
    const int current = cboUser->findText(QString::fromStdString(LoggedInUser()));
    if (current >= 0) cboUser->setCurrentIndex(current);
    ShowLoggedInUser();

    try {
        for (const std::string& program : ProgramsAtHome()) lstPrograms->addItem(QString::fromStdString(program));
    } catch (const std::exception& e) {
        lblStatus->setText(QString::fromStdString(e.what()));
    }
    // The first row is preselected so Start works at once; with an empty list the button is off,
    // and btnStartClick returns on its null check.
    if (lstPrograms->count() > 0) lstPrograms->setCurrentRow(0);
    btnStart->setEnabled(lstPrograms->count() > 0);
}

void TfrmSuiteMenu::ShowLoggedInUser() {
    const std::string user = LoggedInUser();
    lblUser->setText(QString::fromStdString(user.empty() ? "Nobody is logged in." : "Logged in: " + user));
}

void TfrmSuiteMenu::btnLogInClick() {
    try {
        // The label changes only after LogIn returns; a refused name, such as the blank one in the
        // tests, brings an error box instead.
        LogIn(cboUser->currentText().toStdString());
        ShowLoggedInUser();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, {ui::mbOK});
    }
}

void TfrmSuiteMenu::btnStartClick() {
    const QListWidgetItem* item = lstPrograms->currentItem();
    if (!item) return;
    const std::string program = item->text().toStdString();
    try {
        started_.push_back(StartProgram(program));
        tmrReap->SetEnabled(true);
        lblStatus->setText(QString::fromStdString("Started " + program + " P"));
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, {ui::mbOK});
    }
}

void TfrmSuiteMenu::tmrReapTimer() {
    // Drops every process whose Finished() reports an end; the menu test shows the ended child is
    // no longer a zombie after one call.
    std::erase_if(started_, [](const std::unique_ptr<win::Process>& process) { return process->Finished(); });
    // Polling stops until the next start switches the timer on again.
    if (started_.empty()) tmrReap->SetEnabled(false);
}

}  // namespace standins
