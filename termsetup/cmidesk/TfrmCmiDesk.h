// The CMI application editor's window "CMI Desk": the general settings and the function keys of a CMI
// application file in two pages, the menu commands that start a new application, open a file, save the
// settings as a file and show the About box, and the check of the main prompt's access value.
//
// The settings live only in the controls: Settings() copies them into the file format's value and
// SetSettings() copies such a value back; the file format itself is cmi::BuildApplication and
// cmi::ReadApplication.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "shared/cmi/CmiSettings.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui {
class ComboBox;
class Edit;
class MainMenu;
class MenuItem;
class PageControl;
}  // namespace ui

namespace termsetup {

// The controls of one prompt: its text and its source and validate choices.
struct TPromptControls {
    QLabel* lbl = nullptr;
    QRadioButton* radKBD = nullptr;
    QRadioButton* radBadge = nullptr;
    QRadioButton* radBoth = nullptr;
    QCheckBox* chkValidate = nullptr;
};

// The group of the main prompt or of one function key.
struct TKeyControls {
    QGroupBox* grp = nullptr;
    QCheckBox* chkEnabled = nullptr;
    QCheckBox* chkRestricted = nullptr;
    std::vector<TPromptControls> prompts;
};

class TfrmCmiDesk : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmCmiDesk(QWidget* owner = nullptr);
    ~TfrmCmiDesk() override;

    // The application file read at the first show (from the command line); empty for none.
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }
    const std::string& MainPromptText() const { return mainPromptText_; }
    bool Writable() const { return writable_; }

    cmi::CmiSettings Settings() const;
    void SetSettings(const cmi::CmiSettings& settings);

    // Menu.
    std::unique_ptr<ui::MainMenu> mnuMain;
    ui::MenuItem* mniFile;
    ui::MenuItem* mniNew;
    ui::MenuItem* mniOpen;
    ui::MenuItem* mniSaveAs;
    ui::MenuItem* mniExit;
    ui::MenuItem* mniHelp;
    ui::MenuItem* mniAbout;

    ui::PageControl* pgcMain;
    QWidget* tabGeneral;
    QWidget* tabKeys;

    // "General Settings".
    QLineEdit* edtDwnLabel;
    QGroupBox* grpDateTime;
    QCheckBox* chkDate;
    QCheckBox* chkTime;
    QRadioButton* rad12hour;
    QRadioButton* rad24hour;
    QLineEdit* edtBadgeLen;
    QLineEdit* edtJobLen;
    QLineEdit* edtDeptLen;
    QLineEdit* edtCCLen;
    QLineEdit* edtPayCodeLen;
    QLineEdit* edtMaxEmps;
    QLineEdit* edtMaxJobs;
    QLineEdit* edtMaxDepts;
    QLineEdit* edtMaxCCs;
    QLineEdit* edtMaxPayCodes;
    QGroupBox* grpBadgeInput;
    QRadioButton* radBarcode;
    QRadioButton* radMagstripe;
    QGroupBox* grpSupervisor;
    TPromptControls supervisor;  // lblSupervisor, radSuperKBD/Badge/Both, chkSuperValidate
    QLineEdit* edtMaxSuper;
    QCheckBox* chkLockin;

    // "Function Keys".
    ui::ComboBox* cbxKeys;
    TKeyControls keyMain;                           // grpMain
    std::array<TKeyControls, cmi::kKeyCount> keys;  // grpF0 to grpF6
    ui::Edit* edtMainAccess;
    QLabel* lblMainPromptNote;  // shown when the company name is longer than the main prompt holds

    // Handlers.
    void cbxKeysChange();
    void mniNewClick();
    void mniOpenClick();
    void mniSaveAsClick();
    void mniExitClick();
    void mniAboutClick();
    void edtMainAccessExit();
    void chkTimeClick();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void BuildGeneralPage();
    void BuildKeysPage();
    TKeyControls BuildKeyGroup(const QString& name, const QString& caption, int prompts);
    TPromptControls BuildPrompt(const QString& name);
    void BuildMenu();
    // The defaults of a new application, the counts proposed from the database; no key chosen.
    void ApplyDefaults();
    void ChooseKey(int index);
    void ReadFile(const std::string& fileName);

    std::string fileName_;
    std::string mainPromptText_;
    bool writable_ = false;
    bool shown_ = false;
    bool checkingAccess_ = false;
};

}  // namespace termsetup
