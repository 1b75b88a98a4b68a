// A one-line edit that follows a picture mask (see PictureMask): literals stay in place, typing
// overwrites the place under the cursor, and Text() is the displayed text with its blanks.
#pragma once

#include <QLineEdit>
#include <functional>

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

    std::function<void()> OnChange;
    std::function<void()> OnClick;
    std::function<void()> OnMouseDown;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Apply(const PictureMask::EditState& state);
    void Paste();
    PictureMask::EditState State() const;

    PictureMask mask_;
};

}  // namespace ui
