// A file-name box: a text box with a button that opens the save dialog (ui::TSaveDialog, answered through
// the modal seam) with the page's title, filter (the class library's "desc|patterns" form) and the box's
// text as the initial name. OnChange follows typing and a chosen file alike; setting the text in code
// raises none.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QLineEdit;
class QToolButton;

namespace ui {

class FileNameEdit : public QWidget {
    Q_OBJECT

public:
    explicit FileNameEdit(QWidget* parent = nullptr);

    std::string FileName() const;
    void SetFileName(const std::string& name);
    std::string DialogTitle;
    std::string Filter;

    // Opens the save dialog as the button does; answers whether a file was chosen.
    bool Browse();

    QLineEdit* Edit() const { return edit_; }
    QToolButton* BrowseButton() const { return button_; }

    std::function<void()> OnChange;

private:
    QLineEdit* edit_;
    QToolButton* button_;
    bool byCode_ = false;
};

}  // namespace ui
