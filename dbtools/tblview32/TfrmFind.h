// "Find": the field to search ("Search Field:") and the text ("Text to find:", editable, with the search
// history of the settings file). On showing it selects the first field and the latest search text; OK puts
// the trimmed text in front of the history and writes the first twenty entries back.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class ComboBox;
}

namespace win {
class TIniFile;
}

namespace tblview32 {

class TfrmFind : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmFind(win::TIniFile& settings, QWidget* owner = nullptr);

    ui::ComboBox* cbxFields;
    ui::ComboBox* cbxFind;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    // The history as the list holds it, front first.
    std::vector<std::string> History() const;

protected:
    void FormShow() override;

private:
    win::TIniFile& settings_;
};

}  // namespace tblview32
