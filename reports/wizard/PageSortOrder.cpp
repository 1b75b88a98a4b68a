#include "reports/wizard/PageSortOrder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/controls/ListBox.h"
#include "reports/core/ReportPageRules.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/ListMoveButton.h"
#include "reports/wizard/PageTitle.h"

namespace reports {

namespace {

TListState StateOf(const ui::ListBox& list) { return {list.Count(), list.ItemIndex()}; }

}  // namespace

TPageSortOrder::TPageSortOrder(TDlgEditProp& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("PageSortOrder");
    LabelSortTitle = NewPageTitle("Select Fields to Sort On (maximum 3): ", this);
    LabelAvailable = new QLabel("Available fields: ", this);
    LabelSelected = new QLabel("Selected fields: ", this);
    ListBoxAvailable = new ui::ListBox(this);
    ListBoxAvailable->setObjectName("ListBoxSortAvailable");
    ListBoxSelected = new ui::ListBox(this);
    ListBoxSelected->setObjectName("ListBoxSortSelected");
    ButtonInclude = ListMoveButton(">", "ButtonSortInclude", this);
    ButtonExclude = ListMoveButton("<", "ButtonSortExclude", this);
    ButtonUp = ListMoveButton("Up", "ButtonSortUp", this);
    ButtonDown = ListMoveButton("Down", "ButtonSortDown", this);

    auto* available = new QVBoxLayout;
    available->addWidget(LabelAvailable);
    available->addWidget(ListBoxAvailable);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {ButtonInclude, ButtonExclude, ButtonUp, ButtonDown}) buttons->addWidget(button);
    buttons->addStretch();
    auto* selected = new QVBoxLayout;
    selected->addWidget(LabelSelected);
    selected->addWidget(ListBoxSelected);
    auto* groups = new QVBoxLayout;
    for (int slot = 0; slot < 3; ++slot) {
        BuildGroup(slot);
        groups->addWidget(Groups[slot].group);
    }
    groups->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(available, 3);
    row->addLayout(buttons);
    row->addLayout(selected, 3);
    row->addSpacing(8);
    row->addLayout(groups, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelSortTitle);
    layout->addLayout(row, 1);

    ListBoxAvailable->OnClick = [this] { UpdateListButtons(); };
    ListBoxSelected->OnClick = [this] { ListBoxSelectedClick(); };
    connect(ButtonInclude, &QPushButton::clicked, this, [this] { ButtonIncludeClick(); });
    connect(ButtonExclude, &QPushButton::clicked, this, [this] { ButtonExcludeClick(); });
    connect(ButtonUp, &QPushButton::clicked, this, [this] { ButtonUpClick(); });
    connect(ButtonDown, &QPushButton::clicked, this, [this] { ButtonDownClick(); });
    UpdateListButtons();
}

void TPageSortOrder::BuildGroup(int slot) {
    TSortGroup& g = Groups[slot];
    g.group = new QGroupBox(this);
    g.group->setObjectName(QString("GroupBoxSort%1").arg(slot + 1));
    g.totals = new QCheckBox("Totaling", g.group);
    g.pageBreak = new QCheckBox("Page break", g.group);
    g.header = new QCheckBox("Show header on each page", g.group);
    g.ascending = new QRadioButton("Acscending order", g.group);
    g.descending = new QRadioButton("Descending order", g.group);
    auto* order = new QButtonGroup(g.group);
    order->addButton(g.ascending);
    order->addButton(g.descending);
    g.ascending->setChecked(true);
    auto* layout = new QVBoxLayout(g.group);
    for (QWidget* w : std::initializer_list<QWidget*>{g.totals, g.pageBreak, g.header, g.ascending, g.descending})
        layout->addWidget(w);
    g.group->hide();
    for (QCheckBox* box : {g.totals, g.pageBreak, g.header})
        connect(box, &QCheckBox::toggled, this, [this, slot] { GroupChanged(slot); });
    for (QRadioButton* radio : {g.ascending, g.descending})
        connect(radio, &QRadioButton::toggled, this, [this, slot] { GroupChanged(slot); });
}

void TPageSortOrder::GroupChanged(int slot) {
    if (showing_) return;
    TSortGroup& g = Groups[slot];
    TSortSlot& s = dialog_.Model().data.sorts[slot];
    s.order = g.ascending->isChecked() ? 0 : 1;
    s.totals = g.totals->isChecked() ? 1 : 0;
    s.pageBreak = g.pageBreak->isChecked() ? 1 : 0;
    s.header = g.header->isChecked() ? 1 : 0;
}

void TPageSortOrder::FillSortFields() {
    TProfileData& data = dialog_.Model().data;
    ListBoxAvailable->Clear();
    ListBoxSelected->Clear();
    const CodedList selected = FillSortSlots(data);
    for (const CodedName& field : selected) ListBoxSelected->AddItem(QString::fromStdString(field.name), field.code);
    auto chosen = [&](int code) {
        return std::any_of(selected.begin(), selected.end(), [&](const CodedName& f) { return f.code == code; });
    };
    // Available is sorted by text, letter case ignored.
    TChooserList available;
    for (const CodedName& field : data.infoFields)
        if (!chosen(field.code)) available.Add(field.name, field.code);
    if (!chosen(0)) available.Add(FieldDisplayName(0), 0);
    for (const TChooserItem& item : available.items)
        ListBoxAvailable->AddItem(QString::fromStdString(item.text), item.data);
}

void TPageSortOrder::ShowSortSettings() {
    for (TSortGroup& g : Groups) g.group->hide();
    FillSortFields();
    for (int i = 0; i < ListBoxSelected->Count() && i < 3; ++i) ShowSlot(i);
    UpdateListButtons();
}

void TPageSortOrder::ShowSlot(int slot) {
    const TSortSlot& values = dialog_.Model().data.sorts[slot];
    TSortGroup& g = Groups[slot];
    showing_ = true;
    g.group->setTitle("Settings for field '" + ListBoxSelected->Items(slot) + "' ");
    (values.order == 1 ? g.descending : g.ascending)->setChecked(true);
    g.totals->setChecked(values.totals == 1);
    g.pageBreak->setChecked(values.pageBreak == 1);
    g.header->setChecked(values.header == 1);
    showing_ = false;
}

void TPageSortOrder::ShowGroup(int slot) {
    for (int i = 0; i < 3; ++i) {
        Groups[i].group->setVisible(i == slot);
        Groups[i].group->setEnabled(i == slot);
    }
}

void TPageSortOrder::UpdateListButtons() {
    const TChooserFocus focus = ListBoxAvailable->hasFocus()  ? TChooserFocus::Available
                                : ListBoxSelected->hasFocus() ? TChooserFocus::Selected
                                                              : TChooserFocus::None;
    const TMoveButtons buttons = SortListButtons(StateOf(*ListBoxAvailable), StateOf(*ListBoxSelected), focus);
    ButtonInclude->setEnabled(buttons.include);
    ButtonExclude->setEnabled(buttons.exclude);
    ButtonUp->setEnabled(buttons.up);
    ButtonDown->setEnabled(buttons.down);
}

void TPageSortOrder::ClearLists() {
    ListBoxAvailable->Clear();
    ListBoxSelected->Clear();
}

void TPageSortOrder::ListBoxSelectedClick() {
    const int place = ListBoxSelected->ItemIndex();
    if (place >= 0 && place < 3) ShowGroup(place);
    UpdateListButtons();
}

void TPageSortOrder::ButtonIncludeClick() {
    const int index = ListBoxAvailable->ItemIndex();
    TProfileData& data = dialog_.Model().data;
    if (index >= 0 && ListBoxAvailable->Selected(index) && data.sortCount < 3) {
        const int code = ListBoxAvailable->ItemData(index);
        ListBoxSelected->AddItem(ListBoxAvailable->Items(index), code);
        ListBoxAvailable->Delete(index);
        IncludeSortField(data, code);
        ShowSlot(data.sortCount - 1);
    }
    UpdateListButtons();
}

void TPageSortOrder::ButtonExcludeClick() {
    const int place = ListBoxSelected->ItemIndex();
    if (place < 0 || place >= 3) {
        UpdateListButtons();
        return;
    }
    TProfileData& data = dialog_.Model().data;
    ExcludeSortField(data, place);
    ShowSortSettings();
    if (ListBoxSelected->Count() > 0) {
        ListBoxSelected->SetItemIndex(std::min(place, ListBoxSelected->Count() - 1));
        ShowGroup(ListBoxSelected->ItemIndex());
    }
    UpdateListButtons();
}

void TPageSortOrder::Move(int step) {
    const int place = ListBoxSelected->ItemIndex();
    const int other = place + step;
    if (place < 0 || other < 0 || other >= ListBoxSelected->Count()) return;
    ExchangeSortFields(dialog_.Model().data, place, other);
    ShowSortSettings();
    ListBoxSelected->SetItemIndex(other);
    ShowGroup(other);
    UpdateListButtons();
}

void TPageSortOrder::ButtonUpClick() { Move(-1); }
void TPageSortOrder::ButtonDownClick() { Move(1); }

// The dialog's steps of this page.
void TDlgEditProp::FillSortFields() { PageSortOrder->FillSortFields(); }
void TDlgEditProp::ShowSortSettings() { PageSortOrder->ShowSortSettings(); }

}  // namespace reports
