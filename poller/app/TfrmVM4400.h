// TfrmVM4400, the terminal poller's main window "Non-VBK Terminals": a notebook of six pages under a menu bar
// and a tool bar. This file's class holds the shell: settings, program folder and paths (the communications
// dialog's host), the communication log on the Polling and Download pages and commmsg.log, the poll and
// download commands, the unattended run of a polling/download schedule, the idle-time enabling of commands,
// the read-only mark at activation and the page changes. The Terminals, Locations, Relays and Assignments
// pages fill the page routines declared at the end.
#pragma once

#include <QCheckBox>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/ToolBar.h"
#include "poller/app/LocationsPage.h"
#include "poller/app/PollerRules.h"
#include "poller/app/PollerSettings.h"
#include "poller/com/ComHost.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class ListView;
class PictureEdit;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDBNavigator;
class TDBLookupComboBox;
class TDBRadioGroup;
}  // namespace ui

namespace poller {

class TClip;
class Tdm;
class TfrmSchedule;
class TLocation;
class TLocationList;

// How the program ends (its exit status).
enum TPollerExitStatus : int {
    kExitOk = 0,
    kExitRefused = 1,             // the first parameter is not "P" or "A", a command line it does not take, or an
                                  // interactive start found no display
    kExitFailed = 2,              // the data module failed, or an error stopped an operation of an unattended run
    kExitNoSchedule = 3,          // the unattended run's schedule name is not found
    kExitSecondInstance = 4,      // an unattended start met a running instance: nothing was done
    kExitTerminalsFailed = 5,     // the unattended run completed, but a terminal or a connection failed
    kExitPunchStorageFailed = 6,  // the punch storage program failed: the punches wait in the punch file
    kExitOnArchive = 7,           // an unattended start found the suite on a restored archive: nothing was run
};

// The window's caption and the application's title.
inline constexpr const char* kPollerCaption = "Non-VBK Terminals";
// The auto-run message the unattended run posts to the window.
inline constexpr unsigned kAutoRunMessage = 0x7D18;

class TfrmVM4400 : public ui::TForm, public TComHost {
    Q_OBJECT

public:
    explicit TfrmVM4400(QWidget* owner = nullptr);
    ~TfrmVM4400() override;

    // Menus (the six page commands are mniPages in page order).
    ui::MainMenu mnuMain;
    ui::MenuItem *mniFile, *mniEdit, *mniRecord, *mniOptions, *mniHelp;
    std::array<ui::MenuItem*, 6> mniPages{};
    ui::MenuItem *mniSchedule, *mniHand, *mniPrint, *mniFileExit;
    ui::MenuItem *mniCut, *mniCopy, *mniPaste, *mniDelete, *mniSelectAll;
    ui::MenuItem *mniNew, *mniModify, *mniSave, *mniCancel, *mniRecDelete;
    ui::MenuItem *mniEditFirst, *mniEditPrior, *mniEditNext, *mniEditLast;
    ui::MenuItem *mniLogFile, *mniSettings;
    ui::MenuItem *mniHelpHelp, *mniAbout;
    ui::PopupMenu mnuEdit;

    // Tool bar.
    ui::ToolBar* tlbMain;
    ui::ToolButton *btnNew, *btnEdit, *btnSave, *btnCancel, *btnDelete;
    ui::ToolButton *navFirst, *navPrior, *navNext, *navLast;
    ui::ToolButton *btnPrint, *btnHand, *btnPollSched, *btnHelp;

    // Notebook and the Polling and Download pages.
    ui::PageControl* nbk;
    ui::RadioGroup* rgpPollingOpt;
    ui::RadioGroup* rgpDownloadOpt;
    ui::ListBox* lstTermListPoll;
    ui::ListBox* lstTermListDownload;
    ui::ListBox* lstTermList;  // the Terminals page's list
    QPushButton *btnPollClearAll, *btnDownloadClearAll, *btnPoll, *btnDownload;
    QWidget* pnlDwnCmds;
    QWidget* pnlDwnSwitches;
    std::array<QCheckBox*, dbCount> chkDownload{};  // by TDownloadBox
    QCheckBox *chkRelayDownload, *chkDwnEmps, *chkDwnDept, *chkDwnPayCodes, *chkDwnCC, *chkDwnJobs, *chkDwnSupers,
        *chkDwnLockIn, *chkDwnMessages, *chkDwnHours, *chkDwnBenefit;
    QPlainTextEdit* mmoPoll;
    QPlainTextEdit* mmoDown;
    QPushButton *btnPollLogClear, *btnPollLogLoad, *btnPollLogSave, *btnPollLogConfig;
    QPushButton *btnDownLogClear, *btnDownLogLoad, *btnDownLogSave, *btnDownLogConfig;

    // --- the communications dialog's host ---
    std::string GetProgramDir() const override { return programDir_; }
    std::string GetPunchStoragePath() const override { return ProgramDirFile("vm5500.exe"); }
    std::string GetRawMessageFile() const override { return ProgramDirFile("rawmsg.txt"); }
    std::string GetDebugLogFile() const override { return ProgramDirFile("biodbugx.txt"); }
    std::string GetParserPath() const override { return ProgramDirFile("VM5590.EXE"); }
    std::string GetCmiDeskPath() const { return ProgramDirFile("CmiDesk.Exe"); }
    std::string GetSettingsEditorPath() const { return ProgramDirFile("vm4401.exe"); }
    std::string GetLogFile() const { return ProgramDirFile("commmsg.log"); }
    bool LogRawMessages() const override { return logRawMessages_; }
    bool DebugLogOn() const override { return debugLog_; }
    bool RefreshBioTemplates() const override { return refreshBioTemplates_; }
    bool TracingOn() const override { return tracing_ == 1; }
    bool LoggingOn() const override { return logging_ == 1; }
    int GetRsiTries() const override { return rsiTries_; }
    bool ClearKronosFifo() const override;
    std::string GetCompanyName() const override;
    TDownloadBoxes DownloadBoxes() const override;
    bool Editable() const override { return editable_; }
    std::string ChosenPrinter() const override { return chosenPrinter_; }

    // --- the shell ---
    // The command-line parameters, first to last.
    void SetParameters(std::vector<std::string> parameters) { parameters_ = std::move(parameters); }
    bool Unattended() const { return unattended_; }
    int ExitStatus() const { return exitStatus_; }
    // The exit status of the window last destroyed (the program reads it after the message loop freed it).
    static int LastExitStatus();
    // Empties the three terminal lists and adds each terminal of the current location: number, six blanks, name.
    void FillTerminalLists();
    // The terminal type the Locations page shows for the current location (the Download page's boxes follow it).
    int CurrentTerminalType() const;
    // Sets a download box as the program does; its rule runs (a warning when due).
    void SetDownloadBox(TDownloadBox box, bool value);

    // Activation, idle update and page changes.
    void AppActivate();
    void AppIdle(bool& done);
    // The schedule dialog while it is shown (its update takes the idle update's place).
    TfrmSchedule* ScheduleDialog() const { return frmSchedule_; }
    void OnPageChange(bool& allowChange);
    void OnPageChanged(int index);

    // Log commands. OnLogClearClick answers false when the user cancelled the save question.
    bool OnLogClearClick();
    void OnLogLoadClick();
    void OnLogSaveClick();
    void OnLogConfigClick();
    void AutoSaveLog();
    bool LogModified() const;

    // Terminal commands.
    void OnPollClick();
    void OnDownloadClick();
    void LoadDownloadAssignments(TLocationList& list);
    // The text of the last finished message (operation 9 after a command).
    const std::string& LastFinishedMessage() const { return lastFinishedMessage_; }
    // The Terminals page's commands over the terminals selected in its list.
    void OnSetTimeClick();
    void OnUploadBioMaps();
    void btnMapDwnClick();
    void btnMapClearClick();
    // Prints the log on the printer the print dialog chooses.
    void btnPrintClick();

    // The unattended run.
    void RunAutoSchedule();
    int FindScheduleId(const std::string& name);
    void LoadScheduleLocations(int scheduleId, TLocationList& list);
    // Sets the download boxes from the schedule's options; answers whether the schedule only polls.
    bool LoadScheduleDownloadOptions(int scheduleId);

    // Help and About.
    void mniAboutClick();
    void OnSchedule();
    void mniSettingsClick();

    // --- the record commands of every page (TfrmVM4400Records.cpp) ---
    void OnNewClick();
    void OnEditClick();
    void OnSaveClick();
    void OnCancelClick();
    void OnDeleteClick();
    void mniEditFirstClick();
    void mniEditPriorClick();
    void mniEditNextClick();
    void mniEditLastClick();
    void mniCutClick();
    void mniCopyClick();
    void mniPasteClick();
    void mniSelectAllClick();
    // Starts the employee terminal settings editor with "P", not waited for.
    void OnHandClick();
    void mniFileExitClick();
    // Remembers the data-entry control the focus left.
    void OnExitControl(QWidget* control);

    // --- the Terminals page (TfrmVM4400Terminals.cpp) ---
    QGroupBox* grpTerminal;
    ui::TDBEdit* edtTermAddr;
    ui::TDBEdit* edtTermName;
    ui::TDBRadioGroup* rgrpTermUsage;
    ui::TDBLookupComboBox* lucRelaySchedule;
    QWidget* pnlLocation;
    ui::ListView* clstLocName;
    QPushButton *btnMapDwn, *btnMapUpload, *btnMapClear, *btnSetTime, *btnAdvanced;
    void SetupTerminalsPage();
    void NewTerminal();
    bool SaveTerminal();
    bool CheckTerminalNumber();
    void DefaultTerminalName();
    bool PostTerminal();
    void DeleteTerminals();
    void OnTerminalListClick();
    void btnAdvancedClick();
    // The setup dialog of the location's terminal type; mrNone when the type has none.
    ui::TModalResult RunTerminalSetupDialog(TLocation& location);
    ui::TModalResult RunTerminalProgramDownload(std::unique_ptr<TLocation> location);
    void ShowCommunicationsResult(ui::TModalResult result);
    ui::TModalResult RunSetTimeDialog(TLocation& location);
    void UpdateTerminalsControls();
    bool ConfirmLeaveTerminal();

    // --- the Locations page (TfrmVM4400Locations.cpp) ---
    QWidget *pnlLocName, *pnlTimeZone, *pnlTermType;
    QGroupBox *grpComPort, *grpModem, *grpSpeaker, *grpEthernet;
    ui::TDBEdit* edtLocation;
    ui::TDBComboBox *cbxTimeZone, *cbxComPort, *cbxBaudRate, *cbxModemName, *cbxTermType;
    ui::TDBRadioGroup* rgpConnectType;
    ui::TDBEdit* edtPhone;
    ui::TDBCheckBox* chkSpeaker;
    std::array<ui::PictureEdit*, 4> edtIp{};
    ui::PictureEdit *edtIp1, *edtIp2, *edtIp3, *edtIp4;
    QLabel *lblComPort, *lblBaudRate, *lblPhone, *lblModemName, *lblIpAddress;
    void SetupLocationsPage();
    void FillModemNames();
    void ClearIpFields();
    void ShowIpAddress(const TLocation& location);
    void OnLocationNameChange();
    void NewLocation();
    void OnTermTypeChange();
    void OnConnectTypeClick();
    void OnIpAddrError();
    void OnIpAddrKeyUp(int field, int key);
    void cbxModemNameChange();
    bool SaveLocation();
    bool CheckPhoneNumber();
    void SaveIpAddress();
    void DeleteLocation();
    bool ConfirmLeaveLocation();
    void UpdateLocationsControls();

    // --- the Relays page (TfrmVM4400Relays.cpp) ---
    QWidget* pnlRelayName;
    ui::TDBEdit* edtRelayName;
    ui::TDBGrid* grdRelayDet;
    ui::TDBNavigator* navRelayDet;
    QPushButton *btnNewSchedItem, *btnEditSchedItem, *btnSaveSchedItem, *btnCancelSchedItem, *btnDeleteSchedItem;
    void SetupRelaysPage();
    bool SaveRelaySchedule();
    void DeleteRelaySchedule();
    void btnNewSchedItemClick();
    void btnEditSchedItemClick();
    void btnSaveSchedItemClick();
    void btnCancelSchedItemClick();
    void btnDeleteSchedItemClick();
    // The check of the current schedule (the grid's indicator button).
    void btnRdCheckClick();
    // The row save for a question: false, after the error box, when it failed.
    bool SaveRelayRowChecked();
    bool ConfirmLeaveRelaySchedule();
    bool ConfirmLeaveRelayRow();
    void UpdateRelaysControls();
    bool RelayRowEditing() const { return relayRowEditing_; }

    // --- the Assignments page (TfrmVM4400Assignments.cpp) ---
    ui::ListBox* lstLocTerm;
    ui::ListBox* lstEmployee;
    QPushButton *lblLocName, *lblTermNo, *lblTermName, *lblEmpID, *lblBadgeNo, *lblEmpName;
    void SetupAssignmentsPage();
    void lstLocTermClick();
    void RefreshAssignedEmployees();
    void AssignEmployees(const std::vector<std::string>& empNos);
    void NewAssignments();
    void DeleteAssignments(bool silent);
    void CutAssignments();
    void CopyAssignments();
    void PasteAssignments();
    void SelectAllEmployees();
    void lblEmpIDClick();
    void lblBadgeNoClick();
    void lblEmpNameClick();
    void UpdateAssignmentsButtons();
    void UpdateAssignmentsMenus();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(ui::TCloseAction& action) override;
    void FormDestroy() override;

private:
    void BuildMenus();
    void BuildTerminalsPage(QWidget* page);
    void BuildLocationsPage(QWidget* page);
    void BuildRelaysPage(QWidget* page);
    void BuildAssignmentsPage(QWidget* page);
    // Binds the pages' data-aware controls to the data module's sources, once, when the module exists: the
    // program creates the module after the window, so the window's show binds them.
    void BindDataControls();
    void BindTerminalsPage(Tdm& dm);
    void BindLocationsPage(Tdm& dm);
    void BindRelaysPage(Tdm& dm);
    void RecomputeRelayFlags();
    void DisableRowButtons();
    // Posts a row being edited, commits, ends the grid's editing and runs the check.
    void SaveRelayRow();
    // The employee numbers of the selected employee lines into the private clipboard.
    void CopyEmployeeNumbers();
    void SortEmployees(int from, int to);
    void WireRecordCommands();
    // Watches a data-entry control for OnExitControl.
    void WatchExit(QWidget* control);
    // Focus back on the last data-entry control left, when there is one.
    void RefocusLastControl();
    void DisableRecordButtons();
    void ApplyConnectEnabling();
    void BuildToolBar();
    QWidget* BuildPollingPage();
    QWidget* BuildDownloadPage();
    QWidget* LogButtons(QPushButton*& clear, QPushButton*& load, QPushButton*& save, QPushButton*& config);
    void ReadSettings();
    void WriteSettings();
    void ComputeExistenceFlags();
    void UpdateMenus();
    void UpdateButtons();
    void SyncBoxes(const TDownloadBoxes& boxes);
    void BoxClicked(TDownloadBox box);
    void mmoPollChange();
    void AddLogLine(const std::string& line);
    // The log's lines (none for an empty memo).
    int LogLineCount() const;
    // Runs the communications dialog; answers whether it ended with OK. Counts into total and commit error,
    // and keeps the locations that failed and the punch storage's status.
    bool RunCom(int operation, TLocationList* list, int& total, bool& commitError);
    void RunInfo(bool ok);
    // Runs a poll or download over the list, adds the commit warnings, saves the log, frees the list, runs the
    // punch storage when records came or wait in the punch file, and shows the finished message.
    void RunWithPunchStorage(int operation, TLocationList& list);
    // The save question of an unsaved log: false when the user cancelled, Yes saves first.
    bool AskToSaveLog();
    void BuildLocationList(int option, const ui::ListBox& list, TLocationList& locations);
    // Loads the assigned employees of every selected terminal of the list's locations.
    void LoadSelectedEmployees(TLocationList& list);
    // A Terminals page command: the operation over the current location's selected terminals, the log saved,
    // then the finished message.
    void RunTerminalCommand(int operation, bool loadEmployees);
    void RestoreIdle();
    void RemoveIdle();
    // An error of the unattended run: a log line, standard error, the log saved, the status (2 by default).
    void UnattendedError(const std::string& text, int status = kExitFailed);
    // Keeps the gravest status of the run: a refusal or an error before a failed punch storage before failed
    // terminals.
    void RaiseExitStatus(int status);
    // A punch storage that ended non-zero or did not start: a log line with its status; in the unattended run
    // also standard error and status 6.
    void PunchStorageFailed(int status);
    // The unattended run's end: when terminals failed, one line naming their locations, status 5.
    void ReportFailedLocations();

    std::vector<std::string> parameters_;
    std::unique_ptr<TPollerSettings> settings_;
    std::unique_ptr<TClip> clip_;
    std::string programDir_;
    std::string programNo_;
    std::string chosenPrinter_;
    bool editable_ = false;
    bool unattended_ = false;
    bool autoRunPosted_ = false;
    bool comOpen_ = false;
    bool locationsExist_ = false, locationHasTerminals_ = false, anyTerminal_ = false;
    bool relaySchedulesExist_ = false, relayDetailsExist_ = false, relayRowEditing_ = false;
    bool logRawMessages_ = false, debugLog_ = false, refreshBioTemplates_ = true;
    int tracing_ = 0, logging_ = 0, rsiTries_ = 2;
    bool mirroring_ = false;
    // The log's lines already in commmsg.log: saving in append mode adds only the lines after them.
    int logSavedLines_ = 0;
    int exitStatus_ = kExitOk;
    int punchStorageStatus_ = 0;                // of the last punch storage run
    std::vector<std::string> failedLocations_;  // of the unattended run, each once
    std::string lastFinishedMessage_;
    TfrmSchedule* frmSchedule_ = nullptr;
    QWidget* lastControl_ = nullptr;  // the last data-entry control left
    bool savingLocation_ = false;     // the location's save runs: its own post moves nothing on the page
    Tdm* boundTo_ = nullptr;          // the data module the pages' controls are bound to
    TAddressKeyUp addressKeyUp_;
};

}  // namespace poller
