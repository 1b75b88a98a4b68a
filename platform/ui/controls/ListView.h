// A list view in report style: columns with captions and widths, rows of a caption and sub-items,
// each row carrying an integer.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <cstdint>
#include <functional>

namespace ui {

class ListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);

    // A width is kept within the column's maximum when the column has one (0: none).
    int AddColumn(const QString& caption, int width, int maxWidth = 0);
    int ColumnCount() const { return columnCount(); }
    int ColumnWidth(int index) const { return columnWidth(index); }
    void SetColumnWidth(int index, int width);
    void ClearColumns();

    int AddItem(const QString& caption, const QStringList& subItems = {}, std::intptr_t data = 0);
    void Delete(int index);
    void Clear() { clear(); }
    int ItemCount() const { return topLevelItemCount(); }
    QString Caption(int index) const;
    // Sub-item n is the text of column n + 1.
    QString SubItem(int index, int n) const;
    std::intptr_t ItemData(int index) const;
    void SetItemData(int index, std::intptr_t data);
    // The selected row; -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

private:
    std::vector<int> maxWidths_;
};

}  // namespace ui
