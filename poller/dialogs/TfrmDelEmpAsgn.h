// "Delete Employee Terminal Assignments": the question and the sorted list of the locations and terminals
// whose assignments go; Yes or No, No being the default and the cancel button.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class ListBox;
}

namespace poller {

class TfrmDelEmpAsgn : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmDelEmpAsgn(QWidget* owner = nullptr);

    // Shows the lines and asks; answers mrYes or mrNo (closing the window any other way is No).
    static ui::TModalResult Execute(const std::vector<std::string>& lines, QWidget* owner = nullptr);

    void SetLines(const std::vector<std::string>& lines);
    void lstLocTermEnter();

    QLabel* lblQuestion;
    ui::ListBox* lstLocTerm;
    QPushButton *btnYes, *btnNo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace poller
