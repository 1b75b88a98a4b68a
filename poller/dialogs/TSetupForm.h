// The base of the poller's small setup dialogs: while one is shown, the main window's idle handler hands the
// user's write permission to it instead of updating the window (UpdateOpenSetupDialog).
#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace poller {

class TSetupForm : public ui::TForm {
    Q_OBJECT

public:
    // rank orders the dialogs when more than one is shown: the lowest is updated.
    explicit TSetupForm(int rank, QWidget* owner = nullptr);
    ~TSetupForm() override;

    // Enables the editing controls by the write permission; leaves done unchanged.
    virtual void UpdateControls(QObject* sender, bool writable, bool& done) = 0;

protected:
    // The confirming button (the default, closing with OK) and Cancel (closing with Cancel, and Escape),
    // named btnOk and btnCancel, for the dialog to lay out.
    void MakeOkCancel(QPushButton*& ok, QPushButton*& cancel, const char* okCaption);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int rank_;
};

// Ranks in the main window's order of precedence.
enum TSetupFormRank : int {
    rkLogConfig = 1,
    rkSettings = 2,
    rkRsiAdvSetup = 3,
    rkSetTime = 4,
    rkCmiSetup = 5,
    rkOther = 6,  // dialogs with no update of their own
};

// Runs the update of the first shown setup dialog; false when none is shown.
bool UpdateOpenSetupDialog(QObject* sender, bool writable, bool& done);

}  // namespace poller
