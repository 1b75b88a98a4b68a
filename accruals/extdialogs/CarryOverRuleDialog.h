// The add and edit dialogs of a rule's global carry-over (extension rows of type 2): the rule identifier
// (a list of the pay code's rules whose text can also be typed), the kind of carry-over date, the month and
// day for the kind "Date", and the value. Both check the fields in the same order before writing.
#pragma once

#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class PictureEdit;
}  // namespace ui

namespace accruals {

class FeatureListWindow;

class CarryOverRuleDialog : public ui::TForm {
    Q_OBJECT
public:
    // A kind other than "Date" disables and empties the date field.
    void ComboBox2Change();
    virtual void btnSaveClick() = 0;

    ui::ComboBox* ComboBox1 = nullptr;  // "Rule Identificator"
    ui::ComboBox* ComboBox2 = nullptr;  // "Type Of Carry Over"
    QLabel* lblDate = nullptr;
    ui::PictureEdit* OvcPictureField1 = nullptr;  // "Date", MM/DD
    QLineEdit* Edit1 = nullptr;                   // "Value"
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    CarryOverRuleDialog(FeatureListWindow& window, const char* className, const char* caption);

    // Checks the fields in order and converts the value; false (after the error box) when one fails. A value
    // that is no number raises the conversion error.
    bool CheckFields(double& value);
    // Fills ComboBox1's list with the pay code's rule identifiers.
    void FillRules();
    // The date field's text, empty when it holds no month and day.
    std::string DateText() const;

    FeatureListWindow& window_;
};

}  // namespace accruals
