/*
 * Gives the setup dialogs their common base. A process-wide list holds the dialogs now shown,
 * sorted by rank; showing inserts a dialog, and hiding or destruction takes it out.
 * UpdateOpenSetupDialog passes the caller's write permission to the front of that list, the lowest
 * rank.
 */
#include "poller/dialogs/TSetupForm.h"
#include "platform/ui/DialogButtons.h"

#include <QPushButton>
#include <algorithm>
#include <vector>

namespace poller {

namespace {
std::vector<TSetupForm*>& Shown() {
    static std::vector<TSetupForm*> shown;
    return shown;
}
void Forget(TSetupForm* dialog) {
    auto& shown = Shown();
    shown.erase(std::remove(shown.begin(), shown.end(), dialog), shown.end());
}
}  // namespace

TSetupForm::TSetupForm(int rank, QWidget* owner) : ui::TForm(owner), rank_(rank) { SetBorderStyle(ui::bsDialog); }

TSetupForm::~TSetupForm() { Forget(this); }

void TSetupForm::MakeOkCancel(QPushButton*& ok, QPushButton*& cancel, const char* okCaption) {
    // OK closes the dialog with mrOk, and the two names let other code find the buttons by object
    // name.
    const ui::TDialogButtons buttons = ui::CreateDialogButtons(
        *this, {.okCaption = okCaption, .okName = "btnOk", .cancelName = "btnCancel", .okResult = ui::mrOk});
    ok = buttons.ok;
    cancel = buttons.cancel;
}

void TSetupForm::showEvent(QShowEvent* event) {
    ui::TForm::showEvent(event);
    // Forgetting first keeps a form shown again from appearing twice in the list.
    Forget(this);
    auto& shown = Shown();
    // Ranks 1 and 5 listed and a 3 shown give 1, 3, 5; a second 3 goes after the first.
    auto at = std::find_if(shown.begin(), shown.end(), [this](TSetupForm* d) { return d->rank_ > rank_; });
    shown.insert(at, this);
}

void TSetupForm::hideEvent(QHideEvent* event) {
    Forget(this);
    ui::TForm::hideEvent(event);
}

bool UpdateOpenSetupDialog(QObject* sender, bool writable, bool& done) {
    auto& shown = Shown();
    if (shown.empty()) return false;
    // The list is sorted, so the front is the lowest rank shown, e.g. rkSettings ahead of
    // rkCmiSetup.
    shown.front()->UpdateControls(sender, writable, done);
    return true;
}

}  // namespace poller
