// "Config Log File": how the communication log is saved (overwrite or append) and whether it is saved after
// each operation without asking. The caller puts the stored values in and takes them back on OK.
#pragma once

#include "poller/dialogs/TSetupForm.h"

class QCheckBox;
class QPushButton;

namespace ui {
class RadioGroup;
}

namespace poller {

class TfrmLogConfig : public TSetupForm {
    Q_OBJECT

public:
    explicit TfrmLogConfig(QWidget* owner = nullptr);

    // Shows the dialog over the two values (0 "Overwrite File", 1 "Append File"; auto save); on OK they hold
    // the user's choice. Answers the modal result.
    static ui::TModalResult Execute(int& saveOption, bool& autoSave, QWidget* owner = nullptr);

    int SaveOption() const { return saveOption_; }
    bool AutoSave() const { return autoSave_; }
    void SetSaveOption(int value) { saveOption_ = value; }
    void SetAutoSave(bool value) { autoSave_ = value; }

    void UpdateControls(QObject* sender, bool writable, bool& done) override;
    void btnOkClick();

    ui::RadioGroup* rgpSaveOption;
    QCheckBox* chkAutoSave;
    QPushButton *btnOk, *btnCancel;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    int saveOption_ = 1;
    bool autoSave_ = true;
};

}  // namespace poller
