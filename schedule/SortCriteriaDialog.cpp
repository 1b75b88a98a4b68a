/*
 * Builds the sort criteria dialog from two multi-select list boxes, buttons that move items
 * between them, and buttons that reorder the chosen list. FormCreate gives each item its criterion
 * number as item data. That number travels with the item through every move and exchange, so
 * Chosen reads the numbers straight from the "sort by" list in its order. RunSortCriteriaDialog
 * creates the dialog over the main window and shows it modally. It reads Chosen only when OK
 * closes the dialog.
 */
#include "schedule/SortCriteriaDialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/ListBox.h"

namespace schedule {

namespace {

// Moves the items of from (all, or the selected ones) in list order to the end of to.
void MoveItems(ui::ListBox& from, ui::ListBox& to, bool all) {
    // The index advances only past an item that stays, because Delete shifts the later items down
    // one. With A, B and C where A and B are selected, A and then B are taken at index 0; C is
    // then passed, and the loop ends at index 1.
    for (int i = 0; i < from.Count();) {
        if (all || from.Selected(i)) {
            to.AddItem(from.Items(i), from.ItemData(i));
            from.Delete(i);
        } else {
            ++i;
        }
    }
}

int FirstSelected(const ui::ListBox& list) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Selected(i)) return i;
    // -1 when nothing is selected, which makes both order buttons do nothing.
    return -1;
}

// Exchanges the captions and numbers of two items; the selection goes with the moved item.
void Exchange(ui::ListBox& list, int moved, int other) {
    const QString caption = list.Items(moved);
    const int number = list.ItemData(moved);
    list.item(moved)->setText(list.Items(other));
    list.SetItemData(moved, list.ItemData(other));
    list.item(other)->setText(caption);
    list.SetItemData(other, number);
    // The selection moves with the item, so repeated Up or Down clicks keep walking the same item.
    // NoUpdate sets the current row without undoing the selection just set.
    list.SetSelected(moved, false);
    list.SetSelected(other, true);
    list.setCurrentRow(other, QItemSelectionModel::NoUpdate);
}

QPushButton* Button(const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    // Not auto-default, so of all the buttons only OK is made the default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TfrmSortCriteria::TfrmSortCriteria(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmSortCriteria");
    SetCaption("Sort Criteria");
    lblAvailableFields = new QLabel(QStringLiteral("Available Fields:"), this);
    lsbAvailableFields = new ui::ListBox(this);
    lsbAvailableFields->SetMultiSelect(true);
    // The items are added in the order of CriterionCaptions, which FormCreate relies on when it
    // numbers them.
    for (const std::string& caption : CriterionCaptions()) lsbAvailableFields->AddItem(QString::fromStdString(caption));
    lblSortBy = new QLabel(QStringLiteral("Field to sort by:"), this);
    lsbSortBy = new ui::ListBox(this);
    lsbSortBy->SetMultiSelect(true);
    btnMoveToSort = Button(">", this);
    btnMoveAllToSort = Button(">>", this);
    btnMoveToAvailable = Button("<", this);
    btnMoveAllToAvailable = Button("<<", this);
    btnMoveUp = Button("&Up", this);
    btnMoveDown = Button("&Down", this);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setDefault(true);
    btnCancel = Button("&Cancel", this);

    for (QPushButton* b : {btnMoveToSort, btnMoveAllToSort, btnMoveToAvailable, btnMoveAllToAvailable})
        b->setFixedWidth(40);
    lsbAvailableFields->setFixedSize(170, 250);
    lsbSortBy->setFixedSize(170, 250);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {btnMoveToSort, btnMoveAllToSort, btnMoveToAvailable, btnMoveAllToAvailable})
        moves->addWidget(b);
    moves->addStretch();
    auto* order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(btnMoveUp);
    order->addWidget(btnMoveDown);
    order->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(lblAvailableFields, 0, 0);
    grid->addWidget(lsbAvailableFields, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(lblSortBy, 0, 2);
    grid->addWidget(lsbSortBy, 1, 2);
    grid->addLayout(order, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A fixed border: the dialog keeps the size of its layout.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    BindModalResult(btnOk, ui::mrOk);
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    ui::Connect(btnMoveToSort, &QPushButton::clicked, this, &TfrmSortCriteria::btnMoveToSortClick);
    ui::Connect(btnMoveAllToSort, &QPushButton::clicked, this, &TfrmSortCriteria::btnMoveAllToSortClick);
    ui::Connect(btnMoveToAvailable, &QPushButton::clicked, this, &TfrmSortCriteria::btnMoveToAvailableClick);
    ui::Connect(btnMoveAllToAvailable, &QPushButton::clicked, this, &TfrmSortCriteria::btnMoveAllToAvailableClick);
    ui::Connect(btnMoveUp, &QPushButton::clicked, this, &TfrmSortCriteria::btnMoveUpClick);
    ui::Connect(btnMoveDown, &QPushButton::clicked, this, &TfrmSortCriteria::btnMoveDownClick);
}

void TfrmSortCriteria::FormCreate() {
    // Numbers the items by position: 1 for the first caption through 15 for the last. These match
    // the criterion numbers and the sort engine's column indices, so this must run before any item
    // is moved.
    for (int i = 0; i < lsbAvailableFields->Count(); ++i) lsbAvailableFields->SetItemData(i, i + 1);
}

void TfrmSortCriteria::FormShow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // adjustSize runs first so that rect() has the layout's size before the dialog is centred
        // on the screen's free area. Without a primary screen the dialog keeps its place.
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

TSortCriteria TfrmSortCriteria::Chosen() const {
    TSortCriteria criteria;
    for (int i = 0; i < lsbSortBy->Count(); ++i)
        criteria.push_back({lsbSortBy->Items(i).toStdString(), lsbSortBy->ItemData(i)});
    return criteria;
}

void TfrmSortCriteria::btnMoveToSortClick() { MoveItems(*lsbAvailableFields, *lsbSortBy, false); }
void TfrmSortCriteria::btnMoveAllToSortClick() { MoveItems(*lsbAvailableFields, *lsbSortBy, true); }
void TfrmSortCriteria::btnMoveToAvailableClick() { MoveItems(*lsbSortBy, *lsbAvailableFields, false); }
void TfrmSortCriteria::btnMoveAllToAvailableClick() { MoveItems(*lsbSortBy, *lsbAvailableFields, true); }

void TfrmSortCriteria::btnMoveUpClick() {
    const int i = FirstSelected(*lsbSortBy);
    // Only the first selected item moves. At the top (0), or with nothing selected (-1), nothing
    // happens.
    if (i > 0) Exchange(*lsbSortBy, i, i - 1);
}

void TfrmSortCriteria::btnMoveDownClick() {
    const int i = FirstSelected(*lsbSortBy);
    // The last item cannot move down, and -1 (nothing selected) is excluded.
    if (i >= 0 && i < lsbSortBy->Count() - 1) Exchange(*lsbSortBy, i, i + 1);
}

ui::TModalResult RunSortCriteriaDialog(TSortCriteria& criteria) {
    // Emptied before the dialog runs, so Cancel or any other result leaves criteria empty.
    criteria.clear();
    // A new dialog is built on each call, which is why it always opens with every field available
    // and none chosen.
    ui::FormPtr<TfrmSortCriteria> dialog = ui::Create<TfrmSortCriteria>(ui::Application().MainForm());
    const ui::TModalResult result = dialog->ShowModal();
    if (result == ui::mrOk) criteria = dialog->Chosen();
    return result;
}

}  // namespace schedule
