// The folder dialog of the database tools: Title (default "Browse for Folder"), the instruction line Text,
// Directory (the folder shown first and, after OK, the folder chosen; Cancel empties it), Options with
// their interlocks, RootFolder, a CustomButton copied into the dialog, and OnShow, OnClose and OnChange.
// Execute shows the UI layer's folder tree (TFolderTreeDialog) through the modal seam. A folder under the
// installation root comes back in Windows form ("C:\APPS\HORALIS"), any other as its Linux path.
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <functional>
#include <string>

#include "shared/TFolderDialogOptions.h"

class QWidget;

namespace ui {
class TFolderTreeDialog;
}

namespace shared {

class TFolderDialog : public QObject {
    Q_OBJECT

public:
    explicit TFolderDialog(QObject* owner = nullptr) : QObject(owner) {}

    std::string Title = "Browse for Folder";
    std::string Text;
    bool Ctl3D = true;  // kept for the forms that set it; it changes nothing
    int Left = 0;
    int Top = 0;
    TShellFolder RootFolder = sfoDesktopExpanded;
    QPointer<QAbstractButton> CustomButton;

    const TFolderDialogOptions& Options() const { return options_; }
    // Assigning applies the interlocks; the computer option moves the root to the network.
    void SetOptions(std::uint32_t bits) { options_.Assign(bits, &RootFolder); }
    void Include(TFolderDialogOption option) { options_.Include(option, &RootFolder); }
    void Exclude(TFolderDialogOption option) { options_.Exclude(option); }

    // While the dialog is open: the current selection's folder.
    std::string Directory() const;
    void SetDirectory(const std::string& directory) { directory_ = directory; }

    // True when the user confirmed a folder.
    bool Execute();
    // Where a dialog of the given size opens: centred on the screen a third of the free height from the
    // top, centred over the owner a quarter of its height from its top, or at Left and Top of the owner's
    // client area.
    QPoint Placement(const QSize& size, const QWidget* owner) const;

    std::function<void()> OnShow;
    std::function<void()> OnClose;
    std::function<void()> OnChange;

private:
    TFolderDialogOptions options_;
    std::string directory_;
    ui::TFolderTreeDialog* open_ = nullptr;
};

}  // namespace shared
