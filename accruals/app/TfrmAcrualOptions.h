// TfrmAcrualOptions ("Options"): the window that edits six of the accrual options. It only gathers values:
// reading and writing the rows, the in-memory "DIGIT" and the writer flag are AcrlOptions's. Created once
// at start; shown modally from the main window's "&Options" command, always with the stored values.
#pragma once

#include "accruals/engine/AcrlOptions.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace ui {
class SpinEdit;
}

namespace accruals {

class TfrmAcrualOptions : public ui::TForm {
    Q_OBJECT
public:
    explicit TfrmAcrualOptions(AcrlOptions& options, QWidget* owner = nullptr);

    // Fills the controls from the rows; a missing row leaves its controls as they are.
    void ShowOptions();
    // OK: writes the rows that exist from the controls and shows what was stored.
    void BitBtn1Click();
    // Pressing "Pay un-used hours" reminds the user of the global carry-over.
    void rdbPayNonusedHoursMouseDown();

    QCheckBox* chkActive = nullptr;
    QCheckBox* chkInactive = nullptr;
    ui::SpinEdit* spnDigit = nullptr;
    QCheckBox* chkOneTimeBonus = nullptr;
    QRadioButton* rdbActiveTime = nullptr;
    QRadioButton* rdbActiveInactive = nullptr;
    QCheckBox* chkLogInfo = nullptr;
    QRadioButton* rdbPayNonusedHours = nullptr;
    QRadioButton* rdbNotPayHours = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void FormCreate() override { ShowOptions(); }
    void FormShow() override { ShowOptions(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OptionValues Values() const;
    void Apply(const OptionValues& values);

    AcrlOptions& options_;
};

}  // namespace accruals
