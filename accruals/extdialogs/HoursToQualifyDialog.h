// The add and edit dialogs of a rule's hours to qualify (extension rows of type 3): the rule identifier (a
// list of the pay code's rules whose text can also be typed) and the hours. Both check the same way.
#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
}

namespace accruals {

class FeatureListWindow;

class HoursToQualifyDialog : public ui::TForm {
    Q_OBJECT
public:
    virtual void btnSaveClick() = 0;

    ui::ComboBox* ComboBox1 = nullptr;  // "Rule Identificator"
    QLineEdit* edtHoursToCompute = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    HoursToQualifyDialog(FeatureListWindow& window, const char* className, const char* caption);

    // Checks the fields in order and converts the hours; false (after the error box) when one fails. Hours
    // that are no number raise the conversion error.
    bool CheckFields(double& hours);
    void FillRules();

    FeatureListWindow& window_;
};

}  // namespace accruals
