// The folder tree: the dialog in which the user picks a folder. Under the top node (which has no path)
// stand the installation's drives ("C:", "D:", one per drive folder under the installation root) and the
// Linux file system ("/"); folders are read when their node is first expanded. Below the tree a status
// line and OK and Cancel; a copy of a custom button of the caller's may stand beside them. The chosen
// folder comes back in Windows form when it lies under the root ("C:\APPS\HORALIS"), else as its Linux
// path.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Form.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class TFolderTreeDialog : public TForm {
    Q_OBJECT

public:
    // Options as bits: 0 OK only while the selection has a path; 2 the status line; 7 the selected path in
    // it, shortened in the middle; 8 the custom button enabled with OK; 9 the custom button at the left
    // edge, level with OK; 12 the custom button as large as OK.
    explicit TFolderTreeDialog(std::uint32_t options, QWidget* owner = nullptr);

    QLabel* lblText;
    QTreeWidget* tvFolders;
    QLabel* lblStatus;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // The copy of the custom button, or null.
    QAbstractButton* CustomButtonCopy() const { return customCopy_; }

    void SetText(const std::string& text);
    // Opens the tree at a folder given in Windows or Linux form; one that does not exist leaves the top
    // node selected. Answers whether the folder was found.
    bool SelectFolder(const std::string& folder);
    // Roots the tree at a Linux folder instead of the whole tree (empty: the whole tree).
    void SetRoot(const std::string& linuxFolder);
    // Copies button into the dialog (its kind, caption, font, check and enabled state); a click on the
    // copy is passed on to it.
    void SetCustomButton(QAbstractButton* button);
    // After OK: the copy's check state goes back to the caller's button, without its click handlers.
    void ReturnCustomButtonState();

    // The selected folder: Linux path ("" for a node without one), and the form given back.
    std::string SelectedLinuxPath() const;
    std::string SelectedFolder() const;
    // Expands a node, reading its folders: for tests that work the tree as a user does.
    QTreeWidgetItem* FindNode(QTreeWidgetItem* parent, const QString& text);

    // The selection changed to a node with a path.
    std::function<void(const std::string& folder)> OnFolderChange;

protected:
    void FormShow() override;

private:
    void Fill(QTreeWidgetItem* node);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, const QString& path);
    void SelectionChanged();
    void ShowStatus();
    bool Has(int bit) const { return options_ & (1u << bit); }

    std::uint32_t options_;
    QTreeWidgetItem* top_ = nullptr;
    QPointer<QAbstractButton> custom_;
    QAbstractButton* customCopy_ = nullptr;
};

}  // namespace ui
