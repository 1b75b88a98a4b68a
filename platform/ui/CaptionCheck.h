// The check that a form shows its captions whole: every shown label, check box, radio button, push
// button, group-box title and grid heading has room for its text in its own font. Screenshots run it,
// so every form a test grabs is checked as it stands.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace ui {

struct TCutCaption {
    std::string Control;  // object name, else class name
    std::string Text;
    int Needed = 0;     // pixels the text needs (width, or height when it is cut vertically)
    int Available = 0;  // pixels the control gives it
};

// Controls that paint their own headings (the grids) report the texts their last paint had to cut.
class TCutTextSource {
public:
    virtual ~TCutTextSource() = default;
    virtual std::vector<QString> CutTexts() const = 0;
};

// The cut captions of form and its shown children, in the order of the widget tree.
std::vector<TCutCaption> CutCaptions(QWidget& form);

// Marks a caption the form's own layout makes longer than its box: the check passes it over. With an
// empty text the control's own caption is meant, else one of its heading texts.
void KeepCutCaption(QWidget& control, const QString& text = QString());

// One line per cut caption: control "text" needs N px, has M px.
std::string DescribeCutCaptions(const std::vector<TCutCaption>& cuts);

}  // namespace ui
