// TdlgAddPayCode ("Add Applied PayCode"): adds applied pay codes (the daily pay codes whose hours count) to the
// main window's selected policy and pay code. The main window has filtered the applied pay-code component to
// that pay code; it refreshes its applied list afterwards.
#pragma once

#include <string>
#include <vector>

#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class ListBox;
}

namespace accruals {

class TdlgAddPayCode : public ui::TForm {
    Q_OBJECT
public:
    explicit TdlgAddPayCode(const PolicyDialogServices& services, QWidget* owner = nullptr);

    void UpdateListBoxes();
    void btnAddClick();
    void btnAddAllClick();

    ui::ListBox* lbAvailable = nullptr;  // "Available Paycodes"
    ui::ListBox* lbAdded = nullptr;      // "Added Paycodes"
    QPushButton* btnAdd = nullptr;       // ">"
    QPushButton* btnAddAll = nullptr;    // ">>"
    QPushButton* btnClose = nullptr;     // "Close"

protected:
    void FormActivate() override;

private:
    // Posts one applied row; false (the row cancelled) when that fails.
    bool AddApplied(const std::string& code);

    PolicyDialogServices services_;
};

}  // namespace accruals
