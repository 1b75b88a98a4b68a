// The fields the add and edit dialogs of an award entry share: policy, pay code and rule (read-only), the
// reference date, the start and end conditions with their connector, the hours interval and the award.
// The dialog takes the award window's mode when it is created: hours mode shows "Begin Hours" and
// "End Hours" and disables "User Date"; date mode hides them.
#pragma once

#include <string>

#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class DateTimePicker;
}  // namespace ui

namespace db {
class TtbTable;
}

namespace accruals {

class TfrmAcrlAward;

class AwardEntryDialog : public ui::TForm {
    Q_OBJECT
public:
    bool HoursMode() const { return hoursMode_; }

    // The connector "NONE" disables the end condition.
    void cbConnectorChange();

    QLineEdit* edtPolicy = nullptr;
    QLineEdit* edtPayCode = nullptr;
    QLineEdit* edtRule = nullptr;
    QGroupBox* gbAward = nullptr;
    QLabel* lblUserDate = nullptr;
    ui::ComboBox* cbUserDate = nullptr;
    ui::ComboBox* cbStartReq = nullptr;
    ui::DateTimePicker* dtpStartDate = nullptr;
    ui::ComboBox* cbConnector = nullptr;
    ui::ComboBox* cbEndReq = nullptr;
    ui::DateTimePicker* dtpEndDate = nullptr;
    QLabel* lblBegHours = nullptr;
    QLineEdit* edtBegHours = nullptr;
    QLabel* lblEndHours = nullptr;
    QLineEdit* edtEndHours = nullptr;
    QLineEdit* edtAward = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    AwardEntryDialog(TfrmAcrlAward& window, const char* className, const char* caption);

    virtual void btnSaveClick() = 0;
    // The dialog's numbers, converted before anything is written (a bad one raises the conversion error).
    struct Numbers {
        double award = 0, begHours = 0, endHours = 0;
    };
    Numbers ReadNumbers() const;
    // Writes the dialog's fields into the award table's edit or insert buffer.
    void WriteEntryFields(db::TtbTable& awards, const Numbers& numbers);
    // Shows an error box with the text.
    static void Refuse(const std::string& text);

    TfrmAcrlAward& window_;
    bool hoursMode_;
};

}  // namespace accruals
