// The "Globally Apply" dialog: which of the current employee's settings to copy to a range of employees.
// All boxes start unchecked.
#pragma once

#include "platform/ui/Form.h"
#include "termsetup/vm4401/TGlobalApply.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace termsetup {

class TfrmGlobal : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmGlobal(QWidget* owner = nullptr);

    QGroupBox* grpTerminalInfo;
    QCheckBox* chkAuthorityLevel;
    QCheckBox* chkRejectThreshold;
    QCheckBox* chkLockOut;
    QCheckBox* chkMessages;
    QCheckBox* chkTerminals;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    TGlobalChoices GetChoices() const;
};

}  // namespace termsetup
