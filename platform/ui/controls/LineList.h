// A list of text lines (a log viewer) with a background colour and a text colour per line chosen
// by the owner; the selected line's text colour can be set apart.
#pragma once

#include <QColor>
#include <QListWidget>
#include <QStringList>
#include <functional>

namespace ui {

class LineList : public QListWidget {
    Q_OBJECT

public:
    explicit LineList(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    void AddLine(const QString& line);
    void Clear() { clear(); }
    int LineCount() const { return count(); }
    QString Line(int index) const;
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    // The selected line's text colour; an invalid colour means the system's highlight text colour.
    QColor SelectionFontColor() const { return selectionFontColor_; }
    void SetSelectionFontColor(const QColor& color);

    // A line's text colour; an invalid colour means the list's normal text colour.
    std::function<QColor(int index, const QString& line)> OnGetLineColor;
    std::function<void()> OnClick;
    std::function<void(int& key)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class LineListDelegate;
    QColor color_;
    QColor selectionFontColor_;
};

}  // namespace ui
