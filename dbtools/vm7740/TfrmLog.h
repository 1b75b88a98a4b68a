// The log viewer: the backup log, read-only, in a fixed-pitch font, and an OK button.
#pragma once

#include "platform/ui/Form.h"

class QPlainTextEdit;
class QPushButton;

namespace vm7740 {

class TfrmLog : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmLog(QWidget* owner = nullptr);
    ~TfrmLog() override;

    QPlainTextEdit* FileViewer;
    QPushButton* btnOK;

protected:
    void FormCreate() override;
};

}  // namespace vm7740
