// "Advanced Setup": the reader settings of a location's selected HandPunch terminals (menu passwords, AUX
// alarms, punch mode, other flags, times and limits) and their function-key menu file. On OK every selected
// terminal gets the same setup record and application name.
#pragma once

#include <array>
#include <string>

#include "poller/dialogs/TSetupForm.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class UpDown;
}  // namespace ui

namespace poller {

class TLocation;
class TRsiSetupDataObj;

class TfrmRsiAdvSetup : public TSetupForm {
    Q_OBJECT

public:
    // programDir: the folder of the "*.hpm" menu files.
    explicit TfrmRsiAdvSetup(std::string programDir, QWidget* owner = nullptr);
    ~TfrmRsiAdvSetup() override;

    // Shows the dialog over the location's selected terminals (at least one; the caller keeps the
    // location). mrOk when the settings were stored: the caller runs the setup operation then.
    static ui::TModalResult Execute(TLocation& location, const std::string& programDir, QWidget* owner = nullptr);

    void SetLocation(TLocation* location) { location_ = location; }
    void UpdateControls(QObject* sender, bool writable, bool& done) override;

    void LoadApplications();
    void ShowSetup(const TRsiSetupDataObj& setup);
    void ReadSetup(TRsiSetupDataObj& setup) const;
    // The first empty password edit, or null.
    QLineEdit* FirstEmptyPassword() const;
    bool PasswordsRepeat() const;
    void btnOkClick();
    void btnDefaultClick();

    QGroupBox *grpPasswords, *grpAlarms, *grpPunchMode, *grpOther, *grpTimes, *pnlNumbers, *grpApp;
    QLineEdit *edtService, *edtSetup, *edtManage, *edtEnroll, *edtSpecial;
    QCheckBox *chkDoorAlarm, *chkAuxIn, *chkInvalidAccess, *chkTamper, *chkPwrFail;
    QCheckBox *chkExplicit, *chkDept;
    QCheckBox *chkAuxFlag, *chkPrintFlag, *chkBeeper, *chk12Hour;
    QLineEdit *edtAuxTimeout, *edtLockOpen, *edtDoorSwitch, *edtIdLen, *edtAccessTries, *edtThreshold;
    ui::UpDown *udAuxTimeout, *udLockOpen, *udDoorSwitch, *udIdLen, *udAccessTries, *udThreshold;
    ui::ComboBox* cbxApp;
    QPushButton *btnOk, *btnCancel, *btnDefault;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    // The range an up-down control steps its edit within (set at show).
    struct TStepRange {
        int low = 0, high = 0;
    };
    ui::UpDown* Stepper(QLineEdit* edit, TStepRange& range, QWidget* parent);
    std::array<QLineEdit*, 5> Passwords() const;

    std::string programDir_;
    TLocation* location_ = nullptr;
    std::array<TStepRange, 6> ranges_{};
};

}  // namespace poller
