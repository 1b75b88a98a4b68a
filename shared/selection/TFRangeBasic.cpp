/*
 * Builds the basic range dialog on the shared core and runs its life cycle. FormCreate sets the
 * hourglass and fills the four lists, and FormShow takes the hourglass off. When no department
 * could be listed, FormShow starts a one-shot timer whose handler warns and ends the dialog with
 * the abort result. The hourglass_ flag lets whichever of FormShow or FormDestroy comes first
 * reset the cursor, and only that one. GetSelectedEmployees combines the chosen codes with the
 * employee dialog's selection into employee numbers.
 */
#include "shared/selection/TFRangeBasic.h"

#include <QVBoxLayout>
#include <set>

#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Screen.h"
#include "shared/LoginUserId.h"
#include "shared/selection/CategoryLoading.h"

namespace selection::basic {

TFRange::TFRange(TFEmployee& employee, QWidget* owner) : TFRangeCore(&employee, owner) {
    tmr = new ui::Timer(this);
    tmr->SetEnabled(false);
    tmr->SetInterval(1);
    // The handler runs inside ui::Guard. The 1 ms interval lets FormShow return before the warning
    // and the abort run from the event loop.
    tmr->OnTimer = [this] { ui::Guard([this] { tmrTimer(); }); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EmployeesPanel(), 1);
    layout->addLayout(ButtonRow());
    resize(520, 360);

    ui::Connect(OK, &QPushButton::clicked, this, &TFRange::OKClick);
    ui::Connect(Cancel, &QPushButton::clicked, this, &TFRange::CancelClick);
}

void TFRange::FormCreate() {
    // The hourglass stays until the dialog shows.
    ui::Screen().SetCursor(ui::crHourGlass);
    hourglass_ = true;
    const std::string userId = shared::ScrambledLoginUserId(shared::LoginIdRead::Buffer10);
    FillList(ctCostCenter, LoadCodeTableItems(ctCostCenter));
    FillList(ctDepartment, LoadAccessDeptItems(userId));
    FillList(ctJobClass, LoadCodeTableItems(ctJobClass));
    FillList(ctPayClass, LoadCodeTableItems(ctPayClass));
    CheckAllButtons();
}

void TFRange::FormShow() {
    if (hourglass_) {
        ui::Screen().SetCursor(ui::crDefault);
        hourglass_ = false;
    }
    // An empty department list, where the user has nothing to access, leads through tmrTimer to
    // the warning and the abort result.
    if (ListDepartment->Count() == 0) tmr->SetEnabled(true);
}

void TFRange::FormDestroy() {
    // A dialog freed without being shown takes its hourglass away too.
    if (hourglass_) ui::Screen().SetCursor(ui::crDefault);
    hourglass_ = false;
}

void TFRange::tmrTimer() {
    // The timer is disabled first so it fires once, even while the message box runs its own event
    // loop.
    tmr->SetEnabled(false);
    ui::MessageDlg("Sorry, There is no department to access", ui::mtWarning, {ui::mbOK});
    SetModalResult(ui::mrAbort);
}

void TFRange::GetSelectedEmployees(std::vector<std::string>& list) const {
    const TFEmployee& employee = EmployeeDialog();
    // With an empty employee list, every employee matching the codes counts. Otherwise only those
    // selected there, compared by item code, are taken.
    const bool listFilled = employee.HasItems();
    std::set<std::string> chosen;
    for (const std::string& item : employee.SelectedItems()) chosen.insert(ItemCode(item));
    // Null restrictions: this variant applies no user-defined field limits.
    ForEachMatchingEmployee(ChosenCodes(), nullptr, [&](const TEmployeeRow& row) {
        if (!listFilled || chosen.contains(row.EmpNo)) list.push_back(row.EmpNo);
    });
}

}  // namespace selection::basic
