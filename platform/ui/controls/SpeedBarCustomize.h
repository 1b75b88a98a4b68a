// The speed bar's customising dialog: the sections on the left, the buttons of the chosen section on
// the right with a check box each (checked: shown). It works on its own copy of the choices, which the
// speed bar applies when the dialog ends with OK.
#pragma once

#include <QString>
#include <map>
#include <vector>

#include "platform/ui/Form.h"

class QListWidget;

namespace ui {

class CheckListBox;
class SpeedBar;

class TSpeedBarCustomize : public TForm {
    Q_OBJECT

public:
    explicit TSpeedBarCustomize(const SpeedBar& bar, QWidget* owner = nullptr);

    QListWidget* lbSections;
    CheckListBox* clbButtons;

    // The choices as they stand in the dialog, by button name.
    const std::map<QString, bool>& Visible() const { return visible_; }
    // Shows a section's buttons, as clicking the section does.
    void SelectSection(int index);

private:
    const SpeedBar& bar_;
    std::map<QString, bool> visible_;
    std::vector<QString> shown_;  // the names of the buttons listed, by row
};

}  // namespace ui
