// The data-aware memo: several lines of its field's text. Typing puts the table into edit state
// first; the text goes into the field when the memo is left or the table posts. Lines are stored
// separated by CR LF, as the suite's programs store them. A read-only memo, a read-only table or an
// unbound memo refuses typing.
#pragma once

#include <QPlainTextEdit>
#include <string>

#include "platform/ui/dbcontrols/FieldControl.h"

namespace ui {

class TDBMemo : public QPlainTextEdit, public FieldControl {
    Q_OBJECT

public:
    explicit TDBMemo(QWidget* parent = nullptr);

    bool ReadOnly() const { return binding_.ReadOnly(); }
    void SetReadOnly(bool value);
    // The text with its lines separated by CR LF.
    QString Text() const;
    void UpdateRecord() { binding_.Commit(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool showing_ = false;
};

}  // namespace ui
