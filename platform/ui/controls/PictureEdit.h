// A one-line edit that follows a picture mask (see PictureMask): literals stay in place, typing
// overwrites the place under the cursor, and Text() is the displayed text with its blanks.
#pragma once

#include <QLineEdit>
#include <functional>
#include <vector>

#include "platform/ui/controls/PictureMask.h"

namespace ui {

class PictureEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit PictureEdit(QWidget* parent = nullptr);
    explicit PictureEdit(const QString& picture, QWidget* parent = nullptr);

    const QString& Picture() const { return mask_.Picture(); }
    // A new picture empties the field.
    void SetPicture(const QString& picture);
    // The displayed text, blanks included ("  :  " when nothing was typed into "hh:mm").
    QString Text() const { return text(); }
    // Shows a displayed text; it is fitted to the picture.
    void SetText(const QString& display);
    // The editable places alone ("0830" for "08:30").
    QString Value() const { return mask_.ValueFromDisplay(text()); }
    void SetValue(const QString& value);
    void Clear();

    // The values the field may be left holding, as displayed texts ("00:00" to "23:59", "0" to "255");
    // two empty texts take the range away. Values compare group by group (the runs of digit places
    // between literals, as numbers); in a time picture the groups after the hours ("mm", "ss") must also
    // stay below 60.
    void SetRange(const QString& low, const QString& high);
    // The field holds a value outside its range; a field without digits typed is never out of range.
    bool OutOfRange() const;

    std::function<void()> OnChange;
    std::function<void()> OnClick;
    std::function<void()> OnMouseDown;
    std::function<void()> OnExit;
    // Raised when the field is left holding a value outside its range; the field keeps the focus.
    std::function<void()> OnRangeError;
    // A key released in the field (Qt key code; the digits of the numeric pad give the digit keys' codes).
    std::function<void(int key)> OnKeyUp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Apply(const PictureMask::EditState& state);
    void Paste();
    PictureMask::EditState State() const;

    // The numbers of the digit groups of a displayed text; nothing when no digit was typed.
    std::vector<int> Groups(const QString& display) const;

    PictureMask mask_;
    QString rangeLow_, rangeHigh_;
};

}  // namespace ui
