/*
 * Keeps names_ parallel to the stacked widgets, so a name's index is its page's index; every turn,
 * by index or by name, goes through SetPageIndex and its veto.
 */
#include "platform/ui/controls/Notebook.h"

#include "platform/ui/controls/Events.h"

namespace ui {

Notebook::Notebook(QWidget* parent) : QStackedWidget(parent) {}

QWidget* Notebook::AddPage(const QString& name) {
    auto* page = new QWidget;
    names_ << name;
    addWidget(page);
    return page;
}

void Notebook::SetPageIndex(int index) {
    if (index < 0 || index >= count() || index == currentIndex()) return;
    bool allowChange = true;
    Fire(OnPageChanging, index, allowChange);
    if (!allowChange) return;
    setCurrentIndex(index);
    Fire(OnPageChanged);
}

QString Notebook::ActivePage() const { return currentIndex() >= 0 ? names_.value(currentIndex()) : QString(); }

// An unknown name gives index -1, which SetPageIndex rejects; a duplicated name reaches its first
// page.
void Notebook::SetActivePage(const QString& name) { SetPageIndex(names_.indexOf(name)); }

}  // namespace ui
