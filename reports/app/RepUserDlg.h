// TOKRightDlg "Select User for the new report": an administrator picks the owner of a new report profile,
// the current user (the first radio button, captioned with the id) or another user of SYS_ACCESS.
#pragma once

#include <string>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace reports {

class TDM;

class TOKRightDlg : public ui::TForm {
    Q_OBJECT

public:
    explicit TOKRightDlg(TDM& dm, QWidget* owner = nullptr);

    void SetCurrentUser(const std::string& userId) { currentUser_ = chosen_ = userId; }
    // The chosen id (the current user's when none was chosen).
    const std::string& ChosenUser() const { return chosen_; }

    QRadioButton* RadioButtonSameUser;
    QRadioButton* RadioButtonOther;
    QLabel* LabelSelectUser;
    QComboBox* ComboBoxUsersList;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    void RadioButtonSameUserClick();
    void RadioButtonOtherClick();
    void ComboBoxUsersListChange();

protected:
    void FormShow() override;

private:
    void SelectChosen();

    TDM& dm_;
    std::string currentUser_;
    std::string chosen_;
};

}  // namespace reports
