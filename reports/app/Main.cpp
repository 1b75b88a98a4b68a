#include "reports/app/Main.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/report/TCrpe.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/MdiFrame.h"
#include "platform/ui/controls/SpeedBar.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/win/IniFile.h"
#include "reports/app/About.h"
#include "reports/app/ChildWin.h"
#include "reports/app/ReportDialog.h"
#include "reports/app/ReportProgram.h"
#include "reports/core/IProperties.h"
#include "reports/wizard/DlgEditProp.h"

namespace reports {
namespace {

// Where the speed bar's layout is kept.
constexpr const char* kStorageFile = "VM6600.INI";
constexpr const char* kStorageSection = "FormMain";

QString ShortHint(const char* hint) { return QString::fromUtf8(hint).section('|', 0, 0); }
QString LongHint(const char* hint) { return QString::fromUtf8(hint).section('|', 1); }

}  // namespace

TFormMain::TFormMain(TReportProgram& program, QWidget* owner) : ui::TForm(owner), program_(program) {
    SetClassName("TFormMain");
    SetCaption(kProgramTitle);
    program_.mainWindow = this;
    CrpeAuto = std::make_unique<report::TCrpe>(this);

    BuildActions();
    MainMenu = new QMenuBar(this);
    SpeedBarCommon = new ui::SpeedBar(this);
    Frame = new ui::MdiFrame(this);
    StatusBar = new ui::StatusBar(this);
    StatusBar->SetSimplePanel(true);
    BuildMenuAndSpeedBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(SpeedBarCommon);
    layout->addWidget(Frame, 1);
    layout->addWidget(StatusBar);
    Frame->OnActiveChildChange = [this] { ActiveChildChanged(); };
    program_.commands.OnChange = [this](const TCommandState&) { ApplyCommands(); };
    resize(800, 600);
}

TFormMain::~TFormMain() {
    // The frame outlives this part of the window: its children's last activations must not come here.
    Frame->OnActiveChildChange = nullptr;
    program_.commands.OnChange = nullptr;
    if (program_.mainWindow == this) program_.mainWindow = nullptr;
}

QAction* TFormMain::MakeAction(const char* name, const char* caption, const char* hint, void (TFormMain::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(name);
    if (hint) {
        action->setToolTip(ShortHint(hint));
        action->setStatusTip(LongHint(hint));
        connect(action, &QAction::hovered, this, [this, action] { StatusBar->SetSimpleText(action->statusTip()); });
    }
    ui::Connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
}

void TFormMain::BuildActions() {
    QStyle& look = *style();
    ActionReportNew =
        MakeAction("ActionReportNew", "&New", "New|Create new report profile", &TFormMain::ActionReportNewExecute);
    ActionReportNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ActionReportNew->setIcon(look.standardIcon(QStyle::SP_FileIcon));
    ActionReportOpen =
        MakeAction("ActionReportOpen", "&Open", "Open|Open report profile", &TFormMain::ActionReportOpenExecute);
    ActionReportOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ActionReportOpen->setIcon(look.standardIcon(QStyle::SP_DialogOpenButton));
    ActionReportEdit = MakeAction("ActionReportEdit", "&Edit", "Edit|Edit current report profile",
                                  &TFormMain::ActionReportEditExecute);
    ActionReportEdit->setIcon(look.standardIcon(QStyle::SP_FileDialogDetailedView));
    ActionReportClose =
        MakeAction("ActionReportClose", "&Close", "Close|Close current report", &TFormMain::ActionReportCloseExecute);
    ActionReportClose->setIcon(look.standardIcon(QStyle::SP_DialogCloseButton));
    ActionReportCloseAll = MakeAction("ActionReportCloseAll", "Close &All", "Close All|Close all reports",
                                      &TFormMain::ActionReportCloseAllExecute);
    ActionReportCloseAll->setIcon(look.standardIcon(QStyle::SP_DialogDiscardButton));
    ActionApplicationExit =
        MakeAction("ActionApplicationExit", "E&xit", "Exit|Exit application", &TFormMain::ActionApplicationExitExecute);
    ActionApplicationExit->setIcon(look.standardIcon(QStyle::SP_TitleBarCloseButton));
    ActionApplicationCustomize = MakeAction("ActionApplicationCustomize", "Customi&ze ...",
                                            "Customize| Displays application customization dialog",
                                            &TFormMain::ActionApplicationCustomizeExecute);
    ActionApplicationCustomize->setIcon(look.standardIcon(QStyle::SP_FileDialogListView));
    ActionWindowCascade = MakeAction("ActionWindowCascade", "&Cascade", "Cascade|Cascade all windows",
                                     &TFormMain::ActionWindowCascadeExecute);
    ActionWindowCascade->setIcon(look.standardIcon(QStyle::SP_TitleBarNormalButton));
    ActionWindowTileHorizontal =
        MakeAction("ActionWindowTileHorizontal", "Tile &Horizontally",
                   "Tile Horizontally|Horizontally tile all windows", &TFormMain::ActionWindowTileHorizontalExecute);
    ActionWindowTileHorizontal->setIcon(look.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
    ActionWindowMinimizeAll =
        MakeAction("ActionWindowMinimizeAll", "&Minimize All", "Minimize All|Minimize all windows",
                   &TFormMain::ActionWindowMinimizeAllExecute);
    ActionWindowMinimizeAll->setIcon(look.standardIcon(QStyle::SP_TitleBarMinButton));
    ActionWindowArrangeIcons =
        MakeAction("ActionWindowArrangeIcons", "&Arrange icons", "Arrange icons|Arrange all icons",
                   &TFormMain::ActionWindowArrangeIconsExecute);
    ActionWindowArrangeIcons->setIcon(look.standardIcon(QStyle::SP_ArrowDown));
    ActionHelpAbout = MakeAction("ActionHelpAbout", "&About...", nullptr, &TFormMain::ActionHelpAboutExecute);
    ActionHelpAbout->setIcon(look.standardIcon(QStyle::SP_MessageBoxInformation));
    ActionHelpContents = MakeAction("ActionHelpContents", "&Contents", nullptr, &TFormMain::ActionHelpContentsExecute);
    ActionHelpContents->setIcon(look.standardIcon(QStyle::SP_DialogHelpButton));
}

void TFormMain::BuildMenuAndSpeedBar() {
    MenuProfile = MainMenu->addMenu("&Profile");
    MenuProfile->addActions(
        {ActionReportNew, ActionReportOpen, ActionReportEdit, ActionReportClose, ActionReportCloseAll});
    MenuProfile->addSeparator();
    MenuProfile->addAction(ActionApplicationExit);
    MenuWindow = MainMenu->addMenu("&Window");
    MenuWindow->addActions(
        {ActionWindowCascade, ActionWindowTileHorizontal, ActionWindowMinimizeAll, ActionWindowArrangeIcons});
    MenuTools = MainMenu->addMenu("&Tools");
    MenuTools->addAction(ActionApplicationCustomize);
    MenuHelp = MainMenu->addMenu("&Help");
    MenuHelp->addActions({ActionHelpAbout, ActionHelpContents});

    struct Item {
        const char* section;
        const char* name;
        QAction* action;
    };
    const Item items[] = {{"Application", "Customize", ActionApplicationCustomize},
                          {"Application", "Exit", ActionApplicationExit},
                          {"Application", "Help", ActionHelpContents},
                          {"Profile", "New", ActionReportNew},
                          {"Profile", "Open", ActionReportOpen},
                          {"Profile", "Edit", ActionReportEdit},
                          {"Profile", "Close", ActionReportClose},
                          {"Profile", "Close All", ActionReportCloseAll},
                          {"Window", "Cascade", ActionWindowCascade},
                          {"Window", "Tile Horizontally", ActionWindowTileHorizontal}};
    for (const char* section : {"Application", "Profile", "Window"}) SpeedBarCommon->AddSection(section);
    for (const Item& item : items) {
        QAction* action = item.action;
        ui::ToolButton* button = SpeedBarCommon->AddItem(item.section, item.name, QString(item.name), action->toolTip(),
                                                         action->icon(), [action] { action->trigger(); });
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    }
    const win::TIniFile storage(kStorageFile);
    SpeedBarCommon->RestoreLayout(storage, kStorageSection);
}

void TFormMain::ApplyCommands() {
    const TCommandState& s = program_.commands.State();
    ActionReportEdit->setEnabled(s.edit);
    for (QAction* action : {ActionWindowCascade, ActionWindowTileHorizontal, ActionWindowMinimizeAll,
                            ActionWindowArrangeIcons, ActionReportCloseAll})
        action->setEnabled(s.windowActions);
    ActionReportClose->setEnabled(s.close);
    ActionReportNew->setEnabled(s.newOpen);
    ActionReportOpen->setEnabled(s.newOpen);
}

void TFormMain::FormCreate() {
    if (program_.Unattended()) {
        // The unattended run: the scheduled profile printed or exported; the program then ends.
        program_.exitStatus = program_.RunUnattended(*CrpeAuto);
        return;
    }
    program_.commands.MainWindowCreated();
}

void TFormMain::FormShow() {
    if (shownOnce_ || !program_.Interactive()) return;
    shownOnce_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    // The explorer opens once the window stands, as the Open command does.
    QTimer::singleShot(0, this, [this] { ui::Guard([this] { ActionReportOpenExecute(); }); });
}

void TFormMain::FormActivate() {
    // A box or dialog closed over the window: its active report window is activated again.
    if (TFormMDIChildReport* child = ActiveReportWindow()) child->DoActivate();
}

void TFormMain::ActiveChildChanged() {
    TFormMDIChildReport* now = ActiveReportWindow();
    if (now == activeChild_) return;
    if (activeChild_) activeChild_->DoDeactivate();
    activeChild_ = now;
    if (now) now->DoActivate();
}

int TFormMain::ReportWindowCount() const { return Frame->ChildCount(); }

TFormMDIChildReport* TFormMain::ReportWindow(int index) const {
    return qobject_cast<TFormMDIChildReport*>(Frame->Child(index));
}

TFormMDIChildReport* TFormMain::ActiveReportWindow() const {
    return qobject_cast<TFormMDIChildReport*>(Frame->ActiveChild());
}

void TFormMain::CreateReportWindow() {
    auto* child = new TFormMDIChildReport(program_);
    child->DoCreate();
    Frame->AddChild(child, false);
    emit ReportWindowCreated(child);
    child->RunReport();
}

bool TFormMain::CloseReportWindow(TFormMDIChildReport* window) {
    if (!window || !Frame->ChildWindow(window)) return false;
    return Frame->CloseChild(window);
}

bool TFormMain::MakeRoomFor(const std::string& name) {
    if (name.find('\n') != std::string::npos) return true;
    const int index = program_.reports.FindReport(name);
    if (index < 0) return true;
    const void* holder = program_.reports.ReportWindowAt(index);
    for (int i = 0; i < ReportWindowCount(); ++i) {
        TFormMDIChildReport* window = ReportWindow(i);
        if (window != holder) continue;
        if (CloseReportWindow(window)) return true;
        Frame->SetActiveChild(window);
        return false;
    }
    // An entry without a window of its own.
    program_.reports.SetReportWindowAt(index, nullptr);
    program_.reports.UnregisterReport(name);
    return true;
}

void TFormMain::ActionReportNewExecute() {
    TDlgEditProp& wizard = *program_.wizard;
    // The wizard keeps the owner of the profile it showed last, which may be another user's.
    wizard.SetOwnerToLoggedInUser();
    wizard.NewProfile();
    wizard.SetWizardMode(true);
    if (wizard.ShowModal() != ui::mrOk || wizard.ActionIndex() == TDlgEditProp::acSave) return;
    const std::string name = wizard.ProfileName();
    if (!MakeRoomFor(name)) return;
    if (program_.reports.RegisterReport(wizard.ProfileId(), name) < 0) return;
    CreateReportWindow();
}

void TFormMain::ActionReportOpenExecute() {
    if (program_.explorer && program_.explorer->ShowModal() == ui::mrOk) CreateReportWindow();
}

void TFormMain::ActionReportEditExecute() {
    if (TFormMDIChildReport* child = ActiveReportWindow()) child->EditReport();
}

void TFormMain::ActionReportCloseExecute() {
    TFormMDIChildReport* child = ActiveReportWindow();
    if (!child) return;
    if (ui::Application().MessageBox("Do you want to close this report?", kConfirmCaption,
                                     ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        CloseReportWindow(child);
}

void TFormMain::ActionReportCloseAllExecute() {
    if (ui::Application().MessageBox("Do you want to close all open reports?", kConfirmCaption,
                                     ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    for (int i = ReportWindowCount() - 1; i >= 0; --i) CloseReportWindow(ReportWindow(i));
}

void TFormMain::ActionApplicationExitExecute() { Close(); }

void TFormMain::ActionApplicationCustomizeExecute() {
    if (!SpeedBarCommon->Customize()) return;
    win::TIniFile storage(kStorageFile);
    SpeedBarCommon->SaveLayout(storage, kStorageSection);
}

void TFormMain::ActionWindowCascadeExecute() { Frame->Cascade(); }
void TFormMain::ActionWindowTileHorizontalExecute() { Frame->TileHorizontal(); }
void TFormMain::ActionWindowMinimizeAllExecute() { Frame->MinimizeAll(); }
void TFormMain::ActionWindowArrangeIconsExecute() { Frame->ArrangeIcons(); }

void TFormMain::ActionHelpAboutExecute() {
    if (AboutBox) AboutBox->ShowModal();
}

void TFormMain::ActionHelpContentsExecute() {
    ui::Application().HelpFile = kHelpFile;
    ui::Application().HelpContext(kHelpContext);
}

void TFormMain::FormCloseQuery(bool& canClose) {
    // Report windows are asked first: one whose run goes on keeps the program open.
    for (int i = 0; i < ReportWindowCount(); ++i)
        if (ReportWindow(i)->Busy()) {
            canClose = false;
            return;
        }
    if (program_.Unattended()) return;
    canClose = ui::Application().MessageBox("Do you want to exit from Time Distribution Report now?", kConfirmCaption,
                                            ui::MB_YESNO | ui::MB_DEFBUTTON2) == ui::IDYES;
}

void TFormMain::FormClose(ui::TCloseAction& action) {
    DeleteTemporaryProfiles(program_.DM());
    win::TIniFile storage(kStorageFile);
    SpeedBarCommon->SaveLayout(storage, kStorageSection);
}

void TFormMain::AppEventsException(const std::exception& error) {
    ui::TApplication& app = ui::Application();
    app.MessageBox(error.what(), kProgramTitle, ui::MB_OK | ui::MB_ICONERROR);
    app.MessageBox("Sorry, Time Distribution Report can not run!", "Critial run time error",
                   ui::MB_OK | ui::MB_ICONERROR);
    app.Terminate();
}

}  // namespace reports
