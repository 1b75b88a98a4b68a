/*
 * Keeps one list of the setup dialogs now shown, ordered by rank, so that UpdateOpenSetupDialog
 * hands the write permission to the lowest-ranked one. Showing a dialog inserts it, and hiding or
 * destroying it removes it.
 */
#include "poller/dialogs/TSetupDialog.h"

#include <algorithm>
#include <vector>

namespace poller {

namespace {
std::vector<TSetupDialog*>& Shown() {
    static std::vector<TSetupDialog*> shown;
    return shown;
}
void Forget(TSetupDialog* dialog) {
    auto& shown = Shown();
    shown.erase(std::remove(shown.begin(), shown.end(), dialog), shown.end());
}
}  // namespace

TSetupDialog::TSetupDialog(int rank, QWidget* owner) : ui::TForm(owner), rank_(rank) { SetBorderStyle(ui::bsDialog); }

TSetupDialog::~TSetupDialog() { Forget(this); }

void TSetupDialog::showEvent(QShowEvent* event) {
    ui::TForm::showEvent(event);
    // Removing first keeps a dialog shown twice from being listed twice.
    Forget(this);
    auto& shown = Shown();
    // It is inserted before the first higher rank, so with ranks 2 and 5 listed a 4 goes between
    // them, and equal ranks keep their showing order.
    auto at = std::find_if(shown.begin(), shown.end(), [this](TSetupDialog* d) { return d->rank_ > rank_; });
    shown.insert(at, this);
}

void TSetupDialog::hideEvent(QHideEvent* event) {
    Forget(this);
    ui::TForm::hideEvent(event);
}

bool UpdateOpenSetupDialog(QObject* sender, bool writable, bool& done) {
    auto& shown = Shown();
    if (shown.empty()) return false;
    shown.front()->UpdateControls(sender, writable, done);
    return true;
}

}  // namespace poller
