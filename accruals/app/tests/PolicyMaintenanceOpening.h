// "&Policy Maintenance" opened as the administrator opens it: the menu item, the password dialog answered
// with the installation's default password, then the policy page chosen.
#pragma once

#include <QLineEdit>
#include <QPushButton>

#include "accruals/app/TPasswordDlg.h"
#include "accruals/app/TfrmAccruals.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PageControl.h"

namespace accruals {

// True when the policy page is the active page afterwards.
inline bool OpenPolicyMaintenance(ui::TGTestResponder& responder, TfrmAccruals& frame) {
    responder.AnswerModalAs<TPasswordDlg>("TPasswordDlg", [](TPasswordDlg& dialog) {
        dialog.Password->setText("2831");
        dialog.OKBtn->click();
        return ui::mrNone;
    });
    frame.PolicyMaintenance1->Click();
    return frame.nbMain->SelectPageByUser(frame.nbMain->indexOf(frame.pgPolicy)) &&
           frame.nbMain->ActivePage() == frame.pgPolicy;
}

}  // namespace accruals
