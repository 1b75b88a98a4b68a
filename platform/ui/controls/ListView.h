// A list view: rows of a caption and sub-items, each row carrying an integer and an icon, shown in one of
// four styles switched at run time without losing items, selection or item data: report (columns with
// captions and widths), icon, small icon and list. With ReadOnly off, captions are edited in place (F2,
// or a click on the selected row's caption); OnEdited sees the old and the new text and may change the
// text the item keeps.
#pragma once

#include <QIcon>
#include <QStringList>
#include <QTreeWidget>
#include <cstdint>
#include <functional>

class QListView;

namespace ui {

enum class ViewStyle { Icon, SmallIcon, List, Report };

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

    void SetItemIcon(int index, const QIcon& icon);
    QIcon ItemIcon(int index) const;

    ViewStyle Style() const { return style_; }
    void SetViewStyle(ViewStyle style);
    // The view that shows the rows in the icon, small icon and list styles (hidden in report style).
    QListView* IconView() const { return iconView_; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Starts editing the row's caption in place, as F2 does.
    void EditCaption(int index);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // A caption edited in place: newText holds the typed text and may be changed; the item keeps it.
    std::function<void(int index, const QString& oldText, QString& newText)> OnEdited;

    // --- used by the caption editor ---
    void CaptionEdited(int index, const QString& oldText, QString& newText);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<int> maxWidths_;
    ViewStyle style_ = ViewStyle::Report;
    bool readOnly_ = true;
    QListView* iconView_;
};

}  // namespace ui
