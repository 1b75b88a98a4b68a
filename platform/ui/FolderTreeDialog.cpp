/*
 * A folder-browsing form over a QTreeWidget whose nodes are filled lazily: each node keeps its
 * Linux path under kPathRole and a filled flag under kFilledRole, and Fill reads a folder's
 * subfolders only on first expansion. SetRoot builds the top node, SelectFolder walks down to a
 * given folder, filling nodes on the way, and SelectionChanged keeps the OK button, the custom
 * button's copy and the status line in step with the current node. The constructor's options are
 * kept in options_ and consulted through Has. A custom button is shown as a copy whose clicks are
 * passed on to the original.
 */
#include "platform/ui/FolderTreeDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/win/Paths.h"

namespace ui {
namespace {

constexpr int kPathRole = Qt::UserRole;
// Set once a node's children have been read, so Fill reads each folder at most once.
constexpr int kFilledRole = Qt::UserRole + 1;

}  // namespace

TFolderTreeDialog::TFolderTreeDialog(std::uint32_t options, QWidget* owner) : TForm(owner), options_(options) {
    SetBorderStyle(bsDialog);
    SetCaption("Browse for Folder");
    auto* layout = new QVBoxLayout(this);
    lblText = new QLabel(this);
    lblText->setObjectName("lblText");
    lblText->setWordWrap(true);
    lblText->hide();
    layout->addWidget(lblText);
    tvFolders = new QTreeWidget(this);
    tvFolders->setObjectName("tvFolders");
    tvFolders->setHeaderHidden(true);
    layout->addWidget(tvFolders, 1);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setVisible(Has(2));
    layout->addWidget(lblStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton("OK", this);
    btnCancel = new QPushButton("Cancel", this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    BindModalResult(btnOK, mrOk);
    BindModalResult(btnCancel, mrCancel);
    SetCancelButton(btnCancel);
    btnOK->setDefault(true);
    resize(320, 380);

    // Expanding a node is what first reads its subfolders.
    connect(tvFolders, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Fill(item); });
    connect(tvFolders, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    // An empty root starts the tree at the "My Computer" node.
    SetRoot({});
}

void TFolderTreeDialog::SetRoot(const std::string& linuxFolder) {
    tvFolders->clear();
    if (!linuxFolder.empty()) {
        // A given root becomes the only top node, shown by its full path.
        top_ = AddNode(nullptr, QString::fromStdString(linuxFolder), QString::fromStdString(linuxFolder));
    } else {
        // The top node has no path, so it cannot be chosen, and it is marked filled so that
        // expanding it never reads a folder.
        top_ = AddNode(nullptr, "My Computer", {});
        top_->setData(0, kFilledRole, true);
        const QDir root(QString::fromStdString(win::InstallationRoot()));
        // Each "drive_?" folder under the installation root shows as a drive letter: "drive_c"
        // becomes "C:", pointing at that folder.
        for (const QString& drive : root.entryList({"drive_?"}, QDir::Dirs, QDir::Name))
            AddNode(top_, drive.right(1).toUpper() + ":", root.filePath(drive));
        // The Linux file system root follows the drives.
        AddNode(top_, "/", "/");
        top_->setExpanded(true);
    }
    tvFolders->setCurrentItem(top_);
}

QTreeWidgetItem* TFolderTreeDialog::AddNode(QTreeWidgetItem* parent, const QString& text, const QString& path) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvFolders);
    item->setText(0, text);
    item->setData(0, kPathRole, path);
    // Folders are read on the first expansion; until then the node shows that it can be expanded.
    if (!path.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void TFolderTreeDialog::Fill(QTreeWidgetItem* node) {
    // An already filled node, the pathless top node included, returns at once.
    if (node->data(0, kFilledRole).toBool()) return;
    node->setData(0, kFilledRole, true);
    const QDir folder(node->data(0, kPathRole).toString());
    // Subfolders only, sorted by name without regard to case; a folder that cannot be read gives
    // none.
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) AddNode(node, name, folder.filePath(name));
    // The expand indicator is dropped once a folder turns out to have no subfolders.
    node->setChildIndicatorPolicy(names.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                  : QTreeWidgetItem::ShowIndicator);
}

QTreeWidgetItem* TFolderTreeDialog::FindNode(QTreeWidgetItem* parent, const QString& text) {
    if (!parent) return nullptr;
    // The parent is filled and expanded first, so the search sees its children and the path walked
    // stays open.
    Fill(parent);
    parent->setExpanded(true);
    for (int i = 0; i < parent->childCount(); ++i)
        if (QDir::fromNativeSeparators(parent->child(i)->text(0)).compare(text, Qt::CaseInsensitive) == 0)
            return parent->child(i);
    return nullptr;
}

bool TFolderTreeDialog::SelectFolder(const std::string& folder) {
    // The top node is made current first, so a failed search leaves the top node selected rather
    // than an earlier choice.
    tvFolders->setCurrentItem(top_);
    if (folder.empty()) return false;
    std::string linuxPath = win::MapPath(folder);
    // Trailing "/" and "/." are stripped repeatedly: "/home/a/./" gives "/home/a", while "/" and
    // "/." both end as "/".
    while (linuxPath.size() > 1 && (linuxPath.back() == '/' || linuxPath.ends_with("/."))) {
        linuxPath.pop_back();
        if (linuxPath.ends_with("/.")) linuxPath.resize(linuxPath.size() - 2);
    }
    if (!QDir(QString::fromStdString(linuxPath)).exists()) return false;
    // The deepest node whose path holds the folder, then down one folder at a time.
    const QString target = QDir(QString::fromStdString(linuxPath)).absolutePath();
    QTreeWidgetItem* node = nullptr;
    int best = -1;
    // Candidates are the top node's children, or the top node itself while it has none, as under a
    // given root that was never expanded.
    for (int i = 0; i < top_->childCount() || (top_->childCount() == 0 && i == 0); ++i) {
        QTreeWidgetItem* candidate = top_->childCount() ? top_->child(i) : top_;
        const QString path = candidate->data(0, kPathRole).toString();
        if (path.isEmpty()) continue;
        // A path holds the target when equal to it or a parent of it; the added "/" keeps
        // "/home/ann" from holding "/home/anna", and "/" already ends in one.
        const bool holds = target == path || target.startsWith(path.endsWith('/') ? path : path + '/');
        // The longest holding path wins, so a folder inside a drive folder is reached through its
        // drive node rather than through "/".
        if (holds && path.size() > best) {
            node = candidate;
            best = static_cast<int>(path.size());
        }
    }
    if (!node) return false;
    // What lies below the chosen node's path is walked one name at a time: node "/" and target
    // "/home/ann" leave "home/ann".
    QString rest = target.mid(node->data(0, kPathRole).toString().size());
    for (const QString& part : rest.split('/', Qt::SkipEmptyParts)) {
        QTreeWidgetItem* next = FindNode(node, part);
        // A part with no node, such as a hidden folder that entryList leaves out, stops the walk
        // with the top node still current.
        if (!next) return false;
        node = next;
    }
    tvFolders->setCurrentItem(node);
    tvFolders->scrollToItem(node);
    return true;
}

void TFolderTreeDialog::SetText(const std::string& text) {
    lblText->setText(QString::fromStdString(text));
    // The text line is hidden while empty, so it takes no room.
    lblText->setVisible(!text.empty());
}

std::string TFolderTreeDialog::SelectedLinuxPath() const {
    const QTreeWidgetItem* item = tvFolders->currentItem();
    return item ? item->data(0, kPathRole).toString().toStdString() : std::string();
}

std::string TFolderTreeDialog::SelectedFolder() const {
    const std::string path = SelectedLinuxPath();
    // The path is given back in Windows form; a pathless node gives "".
    return path.empty() ? path : win::UnmapPath(path);
}

void TFolderTreeDialog::SelectionChanged() {
    const bool hasPath = !SelectedLinuxPath().empty();
    // Under Has(0), OK, and under Has(8) also the custom button's copy, are enabled only while the
    // current node has a path.
    if (Has(0)) {
        btnOK->setEnabled(hasPath);
        if (customCopy_ && Has(8)) customCopy_->setEnabled(hasPath);
    }
    ShowStatus();
    // OnFolderChange hears only nodes that have a path, and gets it in Windows form.
    if (hasPath && OnFolderChange) OnFolderChange(SelectedFolder());
}

void TFolderTreeDialog::ShowStatus() {
    // Without Has(7) the status line is left alone.
    if (!Has(7)) return;
    const QString path = QString::fromStdString(SelectedFolder());
    // Before the dialog is laid out the line's width is not known yet: the dialog's, less its margins.
    int left = 0, top = 0, right = 0, bottom = 0;
    layout()->getContentsMargins(&left, &top, &right, &bottom);
    // The widest of 40 pixels, the label's own width and the dialog's inner width is used; the
    // full path stays reachable in the tooltip.
    const int width = std::max({40, lblStatus->width(), this->width() - left - right});
    lblStatus->setText(lblStatus->fontMetrics().elidedText(path, Qt::ElideMiddle, width));
    lblStatus->setToolTip(path);
}

void TFolderTreeDialog::FormShow() {
    // Activating the layout first gives the dialog and the label their sizes, so the elided status
    // fits the line as shown.
    layout()->activate();
    ShowStatus();
}

void TFolderTreeDialog::SetCustomButton(QAbstractButton* button) {
    custom_ = button;
    if (!button) return;
    QAbstractButton* copy = nullptr;
    // The copy is the same kind of button as the original, a push button when it is neither a
    // check box nor a radio button.
    if (qobject_cast<QCheckBox*>(button))
        copy = new QCheckBox(button->text(), this);
    else if (qobject_cast<QRadioButton*>(button))
        copy = new QRadioButton(button->text(), this);
    else
        copy = new QPushButton(button->text(), this);
    copy->setObjectName(button->objectName());
    copy->setFont(button->font());
    copy->setCheckable(button->isCheckable());
    copy->setChecked(button->isChecked());
    // Under Has(8) the copy starts with OK's enabled state, which SelectionChanged keeps in step
    // afterwards.
    copy->setEnabled(Has(8) ? btnOK->isEnabled() : button->isEnabled());
    if (Has(12))
        copy->setFixedSize(btnOK->sizeHint());
    else if (qobject_cast<QPushButton*>(button))
        copy->setFixedSize(button->width(), btnOK->sizeHint().height());
    // The button row is the last item of the form's vertical layout, as the constructor added it
    // last.
    auto* buttons = static_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout());
    // Under Has(9) the copy goes before the stretch, at the row's left end; otherwise it goes
    // right after the stretch, before OK.
    if (Has(9))
        buttons->insertWidget(0, copy);
    else
        buttons->insertWidget(1, copy);
    // Clicks on the copy are re-emitted as the original's clicked signal so its handlers run;
    // nothing is emitted while no original is held.
    connect(copy, &QAbstractButton::clicked, this, [this](bool checked) {
        if (custom_) emit custom_->clicked(checked);
    });
    customCopy_ = copy;
}

void TFolderTreeDialog::ReturnCustomButtonState() {
    // The original takes the copy's checked state only when both exist and the original is
    // checkable.
    if (!custom_ || !customCopy_ || !custom_->isCheckable()) return;
    // The original's signals are blocked so handing the state back fires none of them.
    const QSignalBlocker block(custom_);
    custom_->setChecked(customCopy_->isChecked());
}

}  // namespace ui
