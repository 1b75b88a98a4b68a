// TFormMain "Time Distribution Report": the report program's multiple-document main window with its menu,
// speed bar (layout kept in VM6600.INI [FormMain]), status bar and actions, the report windows in its frame,
// and the second engine component CrpeAuto that the unattended run prints or exports with. Its creation
// performs the unattended run when the command line asks for it.
#pragma once

#include <QPointer>
#include <exception>
#include <memory>
#include <string>

#include "platform/ui/Form.h"

class QAction;
class QMenu;
class QMenuBar;

namespace report {
class TCrpe;
}

namespace ui {
class MdiFrame;
class SpeedBar;
class StatusBar;
}  // namespace ui

namespace reports {

class TAboutBox;
class TFormMDIChildReport;
class TReportProgram;

class TFormMain : public ui::TForm {
    Q_OBJECT

public:
    explicit TFormMain(TReportProgram& program, QWidget* owner = nullptr);
    ~TFormMain() override;

    QMenuBar* MainMenu;
    QMenu *MenuProfile, *MenuWindow, *MenuTools, *MenuHelp;
    ui::SpeedBar* SpeedBarCommon;
    ui::MdiFrame* Frame;
    ui::StatusBar* StatusBar;
    std::unique_ptr<report::TCrpe> CrpeAuto;
    TAboutBox* AboutBox = nullptr;

    QAction *ActionReportNew, *ActionReportOpen, *ActionReportEdit, *ActionReportClose, *ActionReportCloseAll;
    QAction *ActionApplicationExit, *ActionApplicationCustomize;
    QAction *ActionWindowCascade, *ActionWindowTileHorizontal, *ActionWindowMinimizeAll, *ActionWindowArrangeIcons;
    QAction *ActionHelpAbout, *ActionHelpContents;

    void ActionReportNewExecute();
    void ActionReportOpenExecute();
    void ActionReportEditExecute();
    void ActionReportCloseExecute();
    void ActionReportCloseAllExecute();
    void ActionApplicationExitExecute();
    void ActionApplicationCustomizeExecute();
    void ActionWindowCascadeExecute();
    void ActionWindowTileHorizontalExecute();
    void ActionWindowMinimizeAllExecute();
    void ActionWindowArrangeIconsExecute();
    void ActionHelpAboutExecute();
    void ActionHelpContentsExecute();
    // The application's error handler in the interactive program: the error, the closing box, the end.
    void AppEventsException(const std::exception& error);

    // Report windows, in the order created.
    int ReportWindowCount() const;
    TFormMDIChildReport* ReportWindow(int index) const;
    TFormMDIChildReport* ActiveReportWindow() const;
    // Creates a report window for the entry registered last and runs it.
    void CreateReportWindow();
    // Closes a report window as its close box does; whether it went.
    bool CloseReportWindow(TFormMDIChildReport* window);
    // Before a profile is registered under name: an open report window of that name is closed. False when it
    // refuses (its run goes on): it is brought forward instead.
    bool MakeRoomFor(const std::string& name);

signals:
    // A report window stands in the frame and is about to run its profile.
    void ReportWindowCreated(TFormMDIChildReport* window);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(ui::TCloseAction& action) override;

private:
    void BuildActions();
    void BuildMenuAndSpeedBar();
    void ApplyCommands();
    void ActiveChildChanged();
    QAction* MakeAction(const char* name, const char* caption, const char* hint, void (TFormMain::*handler)());

    TReportProgram& program_;
    QPointer<TFormMDIChildReport> activeChild_;
    bool shownOnce_ = false;
};

}  // namespace reports
