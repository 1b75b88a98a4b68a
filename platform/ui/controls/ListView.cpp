/*
 * Shows flat rows in a tree widget for report style and lays a list view over it that shares the
 * tree's model and selection model, so switching styles only shows or hides the overlay and never
 * copies items. Caption edits in either view go through CaptionDelegate, which calls CaptionEdited
 * before writing the text, so OnEdited can change what the item keeps. The read-only state lives
 * both in each view's edit triggers and in each item's editable flag; AddItem and SetReadOnly keep
 * them in step. Item data is stored as a 64-bit variant under kDataRole on column 0.
 */
#include "platform/ui/controls/ListView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>

#include "platform/ui/controls/Events.h"
#include "platform/ui/controls/ItemDataRole.h"

namespace ui {

namespace {

// Hands an edited caption to the list view's OnEdited before the item takes it.
class CaptionDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to the list, which frees it.
    explicit CaptionDelegate(ListView& list) : QStyledItemDelegate(&list), list_(list) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Only a line-edit editor on column 0 is intercepted; other editors and columns keep the
        // base behaviour.
        if (!line || index.column() != 0) return QStyledItemDelegate::setModelData(editor, model, index);
        // The old text is read before anything is written, so OnEdited sees both values.
        const QString oldText = index.data(Qt::DisplayRole).toString();
        QString newText = line->text();
        // newText is passed by reference, so text a handler puts there is what setData stores
        // below.
        list_.CaptionEdited(index.row(), oldText, newText);
        model->setData(index, newText, Qt::EditRole);
    }

private:
    ListView& list_;
};

}  // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Starts with no columns; AddColumn appends them one at a time and keeps maxWidths_ at the
    // same length.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemClicked, this, [this] { Fire(OnClick); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { Fire(OnDblClick); });
    setItemDelegateForColumn(0, new CaptionDelegate(*this));
    // No edit triggers at first because readOnly_ starts true; SetReadOnly turns them on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The other styles show the same rows through a list over the whole control, sharing the items and
    // their selection.
    iconView_ = new QListView(this);
    // Sharing both models means rows, icons, data and the selected row are the same in both views.
    iconView_->setModel(model());
    iconView_->setSelectionModel(selectionModel());
    iconView_->setItemDelegate(new CaptionDelegate(*this));
    iconView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconView_->setResizeMode(QListView::Adjust);
    iconView_->setWrapping(true);
    // Hidden because the starting style is Report.
    iconView_->hide();
    connect(iconView_, &QListView::clicked, this, [this] { Fire(OnClick); });
    connect(iconView_, &QListView::doubleClicked, this, [this] { Fire(OnDblClick); });
}

void ListView::SetViewStyle(ViewStyle style) {
    style_ = style;
    // Report style only hides the overlay; the tree underneath already shows the rows.
    if (style == ViewStyle::Report) {
        iconView_->hide();
        return;
    }
    switch (style) {
        case ViewStyle::Icon:
            iconView_->setViewMode(QListView::IconMode);
            iconView_->setIconSize(QSize(32, 32));
            iconView_->setGridSize(QSize(84, 66));
            iconView_->setWordWrap(true);
            iconView_->setMovement(QListView::Static);
            break;
        case ViewStyle::SmallIcon:
            iconView_->setWordWrap(false);
            iconView_->setViewMode(QListView::ListMode);
            iconView_->setFlow(QListView::LeftToRight);
            iconView_->setIconSize(QSize(16, 16));
            iconView_->setGridSize(QSize());
            break;
        // Report has already returned, so only List reaches this branch.
        default:  // list: columns filled from the top
            iconView_->setWordWrap(false);
            iconView_->setViewMode(QListView::ListMode);
            iconView_->setFlow(QListView::TopToBottom);
            iconView_->setIconSize(QSize(16, 16));
            iconView_->setGridSize(QSize());
            break;
    }
    iconView_->setWrapping(true);
    // The overlay covers the whole control, header included, and is raised above the tree.
    iconView_->setGeometry(rect());
    iconView_->show();
    iconView_->raise();
    // The current row is copied so keyboard movement continues from the same row; the selection is
    // already shared.
    if (QTreeWidgetItem* item = currentItem()) iconView_->setCurrentIndex(indexFromItem(item));
}

void ListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    // Keeps the overlay covering the control after each resize, even while it is hidden.
    iconView_->setGeometry(rect());
}

void ListView::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    const auto triggers = readOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked;
    setEditTriggers(triggers);
    iconView_->setEditTriggers(triggers);
    // Existing rows get the editable flag set or cleared to match; rows added later take it in
    // AddItem.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        item->setFlags(readOnly ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
    }
}

void ListView::EditCaption(int index) {
    QTreeWidgetItem* item = topLevelItem(index);
    // Does nothing while read-only or for an index with no row.
    if (readOnly_ || !item) return;
    SetItemIndex(index);
    // Edits in whichever view is showing, so the editor opens where the row is drawn.
    if (style_ == ViewStyle::Report)
        editItem(item, 0);
    else
        iconView_->edit(indexFromItem(item));
}

void ListView::CaptionEdited(int index, const QString& oldText, QString& newText) {
    if (OnEdited) GuardedInvoke([&] { OnEdited(index, oldText, newText); });
}

void ListView::SetItemIcon(int index, const QIcon& icon) {
    if (QTreeWidgetItem* item = topLevelItem(index)) item->setIcon(0, icon);
}

QIcon ListView::ItemIcon(int index) const {
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? item->icon(0) : QIcon();
}

int ListView::AddColumn(const QString& caption, int width, int maxWidth) {
    const int index = columnCount();
    setColumnCount(index + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(index, caption);
    // resize adds one zero entry and the new slot then takes maxWidth, keeping one entry per
    // column.
    maxWidths_.resize(index + 1, 0);
    maxWidths_[index] = maxWidth;
    SetColumnWidth(index, width);
    return index;
}

void ListView::SetColumnWidth(int index, int width) {
    // A width is clamped only when the column's maximum is positive; maximum 120 with 200
    // requested gives 120, while maximum 0 leaves 200.
    if (index < static_cast<int>(maxWidths_.size()) && maxWidths_[index] > 0)
        width = std::min(width, maxWidths_[index]);
    setColumnWidth(index, width);
}

void ListView::ClearColumns() {
    // Removes the rows as well as the columns, and empties the maxima with them.
    clear();
    setColumnCount(0);
    maxWidths_.clear();
}

int ListView::AddItem(const QString& caption, const QStringList& subItems, std::intptr_t data) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, caption);
    // Sub-item i goes to column i + 1 because column 0 holds the caption.
    for (int i = 0; i < subItems.size(); ++i) item->setText(i + 1, subItems[i]);
    // Stored as qlonglong so a pointer-sized value fits on 64-bit builds; ItemData converts it
    // back.
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    if (!readOnly_) item->setFlags(item->flags() | Qt::ItemIsEditable);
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
    // Reads the first selected row, not the current item, so a row that has the focus without
    // being selected counts as none.
    const auto selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void ListView::SetItemIndex(int index) {
    // Clearing first leaves at most one row selected; an index with no row leaves nothing
    // selected.
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(index)) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

}  // namespace ui
