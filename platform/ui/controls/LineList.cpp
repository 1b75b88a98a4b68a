/*
 * A single-selection list of text lines whose delegate paints every row. The background is the
 * list colour, or the highlight when the row is selected. The text colour can be chosen per line
 * by OnGetLineColor. Key presses pass through OnKeyDown and OnKeyPress, which can swallow them,
 * before the list handles them.
 */
#include "platform/ui/controls/LineList.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/ui/controls/Events.h"

namespace ui {

class LineListDelegate : public QStyledItemDelegate {
public:
    // The delegate is a child of the list, so the list it refers to outlives it.
    explicit LineListDelegate(LineList& list) : QStyledItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.color(QPalette::Highlight) : list_.color_);
        QColor text = palette.color(QPalette::Text);
        if (list_.OnGetLineColor) {
            const QColor chosen = list_.OnGetLineColor(index.row(), index.data().toString());
            // An invalid colour from the handler keeps the palette's text colour.
            if (chosen.isValid()) text = chosen;
        }
        // A selected row overrides the handler's colour: it uses the selection font colour when
        // one is set, otherwise the palette's highlighted text.
        if (selected)
            text = list_.selectionFontColor_.isValid() ? list_.selectionFontColor_
                                                       : palette.color(QPalette::HighlightedText);
        painter->setPen(text);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          index.data().toString());
    }

private:
    LineList& list_;
};

LineList::LineList(QWidget* parent) : QListWidget(parent), color_(Qt::white) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new LineListDelegate(*this));
    connect(this, &QListWidget::itemClicked, this, [this] { Fire(OnClick); });
}

void LineList::SetLines(const QStringList& lines) {
    clear();
    addItems(lines);
}

void LineList::AddLine(const QString& line) { addItem(line); }

QString LineList::Line(int index) const { return item(index) ? item(index)->text() : QString(); }

void LineList::SetItemIndex(int index) {
    setCurrentRow(index);
    // Scrolls only to an index that exists; -1 just clears the current row.
    if (item(index)) scrollToItem(item(index));
}

void LineList::SetColor(const QColor& color) {
    color_ = color;
    // The delegate reads the colours on each paint, so a viewport repaint is enough to show the
    // change.
    viewport()->update();
}

void LineList::SetSelectionFontColor(const QColor& color) {
    selectionFontColor_ = color;
    viewport()->update();
}

void LineList::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    Fire(OnKeyDown, key);
    // A key that is 0 after OnKeyDown swallows the press.
    if (key == 0) return;
    const QString text = event->text();
    // Only a single printable character reaches OnKeyPress, and a null character after it swallows
    // the press. Other keys, such as arrows, go straight to the list.
    if (text.size() == 1 && text[0].isPrint()) {
        QChar ch = text[0];
        Fire(OnKeyPress, ch);
        if (ch.isNull()) return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace ui
