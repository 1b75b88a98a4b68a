// "Settings": whether raw terminal messages are logged. The caller sets the box and takes it back on OK.
#pragma once

#include "poller/dialogs/TSetupForm.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace poller {

class TfrmSettings : public TSetupForm {
    Q_OBJECT

public:
    explicit TfrmSettings(QWidget* owner = nullptr);

    // Shows the dialog with the box set from rawMessages; on OK rawMessages holds the box. Answers the
    // modal result.
    static ui::TModalResult Execute(bool& rawMessages, QWidget* owner = nullptr);

    void UpdateControls(QObject* sender, bool writable, bool& done) override;

    QGroupBox* grpLogging;
    QCheckBox* chkRawMessages;
    QPushButton *btnOk, *btnCancel;
};

}  // namespace poller
