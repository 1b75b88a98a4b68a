/*
 * Ties page proxies to a notebook's pages by index and wraps each turn in leave and enter events.
 */
#include "platform/ui/controls/PageManager.h"

#include <QAbstractButton>

#include "platform/ui/Guard.h"

namespace ui {

PageManager::PageManager(Notebook& notebook, QAbstractButton* next, QAbstractButton* back, QObject* parent)
    : QObject(parent), notebook_(notebook), next_(next), back_(back) {
    // A page's enter or leave handler that fails reaches the application's exception handler.
    if (next_) ui::Connect(next_, &QAbstractButton::clicked, this, [this] { NextPage(); });
    if (back_) ui::Connect(back_, &QAbstractButton::clicked, this, [this] { PriorPage(); });
}

TPageProxy& PageManager::AddProxy(const std::string& pageName) {
    const QString name = QString::fromStdString(pageName);
    if (!notebook_.Pages().contains(name)) notebook_.AddPage(name);
    // Proxies are held by pointer so the references AddProxy returns stay valid as the vector
    // grows; a proxy's index, the order of AddProxy calls, is also used as the notebook's page
    // index.
    proxies_.push_back(std::make_unique<TPageProxy>());
    proxies_.back()->PageName = pageName;
    return *proxies_.back();
}

void PageManager::SetPageIndex(int index) {
    if (index < 0 || index >= PageCount()) return;
    const int current = PageIndex();
    // Turning to the current page, or from no page (index -1), counts as forward; from 2 to 1,
    // proxy 2 gets OnLeave(pdBackward) and proxy 1 gets OnEnter(pdBackward).
    const TPageDirection direction = index >= current ? pdForward : pdBackward;
    if (index != current && current >= 0 && current < PageCount() && proxies_[current]->OnLeave)
        proxies_[current]->OnLeave(direction);
    notebook_.SetPageIndex(index);
    UpdateButtons();
    if (proxies_[index]->OnEnter) proxies_[index]->OnEnter(direction);
}

void PageManager::NextPage() {
    if (!IsLast()) SetPageIndex(PageIndex() + 1);
}

void PageManager::PriorPage() {
    if (!IsFirst()) SetPageIndex(PageIndex() - 1);
}

void PageManager::UpdateButtons() {
    if (next_) next_->setEnabled(!IsLast());
    if (back_) back_->setEnabled(!IsFirst());
}

}  // namespace ui
