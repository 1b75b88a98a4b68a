// A one-line edit with the class library's OnExit: fired when the focus moves from the edit to another
// control, not when the window loses the activation (a box or dialog opening over it) or a pop-up takes the
// focus for a while, since the focus comes back to the edit afterwards.
#pragma once

#include <QLineEdit>
#include <functional>

namespace ui {

class Edit : public QLineEdit {
    Q_OBJECT

public:
    explicit Edit(QWidget* parent = nullptr);

    std::function<void()> OnExit;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace ui
