/*
 * Builds the shared pay-code list dialog: read-only policy and pay code boxes, the list of
 * remaining pay codes, and OK and Cancel. It gives subclasses helpers that move selected codes
 * between two lists and that drop codes already chosen from the remaining list.
 */
#include "accruals/extdialogs/PayCodeListDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals {

PayCodeListDialog::PayCodeListDialog(TAccrualDataModule& dataModule, AccrualFrame& frame, const std::string& policy,
                                     const std::string& payCode, QWidget* owner)
    : ui::TForm(owner), dm_(dataModule), host_(dataModule, frame), lib_(host_), policy_(policy), payCode_(payCode) {
    SetBorderStyle(ui::bsDialog);
    edtPolicy = new QLineEdit(QString::fromStdString(policy), this);
    edtPolicy->setReadOnly(true);
    edtPayCode = new QLineEdit(QString::fromStdString(payCode), this);
    edtPayCode->setReadOnly(true);
    lbRemainingPayCodes = new ui::ListBox(this);
    btnOK = new QPushButton("OK", this);
    btnCancel = new QPushButton("Cancel", this);
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
}

bool PayCodeListDialog::MoveSelected(ui::ListBox& from, ui::ListBox& to) {
    if (from.SelCount() == 0) {
        ui::ShowMessage("You have not selected a paycode to add.");
        return false;
    }
    // i only advances past items that are kept. After a delete, the next item takes index i, so it
    // is checked without being skipped.
    for (int i = 0; i < from.Count();) {
        if (from.Selected(i)) {
            to.AddItem(from.Items(i));
            from.Delete(i);
        } else {
            ++i;
        }
    }
    return true;
}

void PayCodeListDialog::RemoveChosen(const ui::ListBox& chosen) {
    for (int i = 0; i < chosen.Count(); ++i)
        if (const int at = lbRemainingPayCodes->IndexOf(chosen.Items(i)); at >= 0) lbRemainingPayCodes->Delete(at);
}

}  // namespace accruals
