#include "platform/ui/controls/ListView.h"

#include <QHeaderView>

#include "platform/ui/controls/Events.h"

namespace ui {

namespace {
constexpr int kDataRole = Qt::UserRole;
}

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemClicked, this, [this] { Fire(OnClick); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { Fire(OnDblClick); });
}

int ListView::AddColumn(const QString& caption, int width, int maxWidth) {
    const int index = columnCount();
    setColumnCount(index + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(index, caption);
    maxWidths_.resize(index + 1, 0);
    maxWidths_[index] = maxWidth;
    SetColumnWidth(index, width);
    return index;
}

void ListView::SetColumnWidth(int index, int width) {
    if (index < static_cast<int>(maxWidths_.size()) && maxWidths_[index] > 0)
        width = std::min(width, maxWidths_[index]);
    setColumnWidth(index, width);
}

void ListView::ClearColumns() {
    clear();
    setColumnCount(0);
    maxWidths_.clear();
}

int ListView::AddItem(const QString& caption, const QStringList& subItems, std::intptr_t data) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, caption);
    for (int i = 0; i < subItems.size(); ++i) item->setText(i + 1, subItems[i]);
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    return topLevelItemCount() - 1;
}

void ListView::Delete(int index) { delete takeTopLevelItem(index); }

QString ListView::Caption(int index) const {
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? item->text(0) : QString();
}

QString ListView::SubItem(int index, int n) const {
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? item->text(n + 1) : QString();
}

std::intptr_t ListView::ItemData(int index) const {
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? static_cast<std::intptr_t>(item->data(0, kDataRole).toLongLong()) : 0;
}

void ListView::SetItemData(int index, std::intptr_t data) {
    if (QTreeWidgetItem* item = topLevelItem(index)) item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
}

int ListView::ItemIndex() const {
    const auto selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void ListView::SetItemIndex(int index) {
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(index)) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

}  // namespace ui
