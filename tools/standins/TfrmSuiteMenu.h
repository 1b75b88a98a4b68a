// The suite menu stand-in's window: titled by VM1000.ini [Menu] "title" and published with the class of the
// suite's main program ("AfxFrameorView"), so that the suite's programs find it as they find the real menu.
// It logs a user in (HORALIS.INI [Log In] "User ID") and starts the programs of the home folder with "P".
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ui {
class Timer;
}

namespace win {
class Process;
}

namespace standins {

class TfrmSuiteMenu : public ui::TForm {
    Q_OBJECT

public:
    TfrmSuiteMenu();
    ~TfrmSuiteMenu() override;

    QComboBox* cboUser;
    QPushButton* btnLogIn;
    QLabel* lblUser;
    QListWidget* lstPrograms;
    QPushButton* btnStart;
    QLabel* lblStatus;
    // Runs while started programs run: reaps each as it ends, so that none lingers as a zombie.
    ui::Timer* tmrReap;

    void btnLogInClick();
    void btnStartClick();
    void tmrReapTimer();
    // The started programs that have not been seen to end.
    const std::vector<std::unique_ptr<win::Process>>& Started() const { return started_; }

protected:
    void FormCreate() override;

private:
    void ShowLoggedInUser();
    std::vector<std::unique_ptr<win::Process>> started_;
};

}  // namespace standins
