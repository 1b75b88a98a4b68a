#include "reports/wizard/EmployeesPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Guard.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/TabbedListBox.h"
#include "reports/core/EmployeeSelection.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/ListChooser.h"
#include "reports/wizard/PageTitle.h"

namespace reports {
namespace {

const char* const kSearchIn[] = {"Badge number", "Employee number", "First name",
                                 "Last name",    "Payroll ID",      "Short name"};

}  // namespace

TEmployeesPage::TEmployeesPage(TDlgEditProp& dialog, QWidget& content) : QWidget(&content), dialog_(dialog) {
    setObjectName("PageEmployees");
    LabelTitle = NewPageTitle("Select Employees:", this);
    Chooser = new TListChooser("Available Employees: ", "Selected Employees: ", this);
    Chooser->OnMoved = [this] { TakeOver(); };
    ButtonMore = new QPushButton("More ...", this);
    ButtonMore->setObjectName("ButtonMore");
    CheckBoxActive = new QCheckBox("Show Active Employees", this);
    CheckBoxActive->setObjectName("CheckBoxActive");
    CheckBoxActive->setChecked(true);
    CheckBoxInactive = new QCheckBox("Show Inactive Employees", this);
    CheckBoxInactive->setObjectName("CheckBoxInactive");
    LabelSearchFor = new QLabel("Search for: ", this);
    EditSearch = new QLineEdit(this);
    EditSearch->setObjectName("EditSearch");
    LabelSearchFor->setBuddy(EditSearch);
    LabelSearchIn = new QLabel("Search in: ", this);
    ComboBoxSearchIn = new ui::ComboBox(this);
    ComboBoxSearchIn->setObjectName("ComboBoxSearchIn");
    for (const char* item : kSearchIn) ComboBoxSearchIn->AddItem(item);
    ComboBoxSearchIn->SetItemIndex(siLastName);
    CheckBoxLookAvailable = new QCheckBox("Look in available list", this);
    CheckBoxLookAvailable->setObjectName("CheckBoxLookAvailable");
    CheckBoxLookAvailable->setChecked(true);
    CheckBoxLookSelected = new QCheckBox("Look in selected list", this);
    CheckBoxLookSelected->setObjectName("CheckBoxLookSelected");
    CheckBoxLookSelected->setChecked(true);
    LabelFoundAvailable = new QLabel(this);
    LabelFoundAvailable->setObjectName("LabelFoundAvailable");
    LabelFoundAvailable->hide();
    LabelFoundSelected = new QLabel(this);
    LabelFoundSelected->setObjectName("LabelFoundSelected");
    LabelFoundSelected->hide();

    auto* activity = new QHBoxLayout;
    activity->addWidget(ButtonMore);
    activity->addSpacing(12);
    activity->addWidget(CheckBoxActive);
    activity->addWidget(CheckBoxInactive);
    activity->addStretch();
    auto* search = new QGridLayout;
    search->addWidget(LabelSearchFor, 0, 0);
    search->addWidget(EditSearch, 0, 1);
    search->addWidget(CheckBoxLookAvailable, 0, 2);
    search->addWidget(LabelFoundAvailable, 0, 3);
    search->addWidget(LabelSearchIn, 1, 0);
    search->addWidget(ComboBoxSearchIn, 1, 1);
    search->addWidget(CheckBoxLookSelected, 1, 2);
    search->addWidget(LabelFoundSelected, 1, 3);
    search->setColumnStretch(3, 1);
    search->setColumnMinimumWidth(3, 130);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTitle);
    layout->addWidget(Chooser, 1);
    layout->addLayout(activity);
    layout->addLayout(search);
    auto* outer = new QVBoxLayout(&content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);

    ui::Connect(ButtonMore, &QPushButton::clicked, this, [this] { ButtonMoreClick(); });
    ui::Connect(CheckBoxActive, &QCheckBox::clicked, this, [this] { CheckBoxActivityClick(true); });
    ui::Connect(CheckBoxInactive, &QCheckBox::clicked, this, [this] { CheckBoxActivityClick(false); });
    ui::Connect(EditSearch, &QLineEdit::textChanged, this, [this] { EditSearchChange(); });
    ComboBoxSearchIn->OnChange = [this] { EditSearchChange(); };
    ui::Connect(CheckBoxLookAvailable, &QCheckBox::clicked, this, [this] { CheckBoxLookClick(true); });
    ui::Connect(CheckBoxLookSelected, &QCheckBox::clicked, this, [this] { CheckBoxLookClick(false); });
}

TEmployeesPage::~TEmployeesPage() = default;

void TEmployeesPage::Enter() {
    Fill();
    UpdateListButtons();
    ComboBoxSearchIn->SetItemIndex(siLastName);
    CheckBoxLookAvailable->setChecked(true);
    CheckBoxLookSelected->setChecked(true);
    EditSearch->clear();
    EditSearchChange();
}

TEmployeeSelection& TEmployeesPage::Selection() {
    if (!selection_) {
        TEditPropModel& model = dialog_.Model();
        selection_ =
            std::make_unique<TEmployeeSelection>(dialog_.DataModule(), *model.Owner(), dialog_.Library(), model.data);
    }
    return *selection_;
}

void TEmployeesPage::Fill(bool withEditor) {
    dialog_.Library().Bind(true);
    if (withEditor) dialog_.EditExpression();
    // The rows are read again at every fill: the page is filled once per showing and after each change of
    // the activity or the expression.
    selection_.reset();
    std::vector<TChooserItem> available, selected;
    Selection().Fill(available, selected);
    Chooser->SetItems(TListChooser::sdAvailable, available);
    Chooser->SetItems(TListChooser::sdSelected, selected);
    ShowActivity();
}

void TEmployeesPage::TakeOver() {
    if (dialog_.Filling()) return;
    dialog_.Library().Bind(false);
    TProfileData& data = dialog_.Model().data;
    Selection().TakeOver(Chooser->Codes(TListChooser::sdSelected), Chooser->Codes(TListChooser::sdAvailable),
                         data.added, data.removed);
}

void TEmployeesPage::UpdateListButtons() { Chooser->UpdateListButtons(); }

void TEmployeesPage::Clear() {
    Chooser->Clear();
    selection_.reset();
}

void TEmployeesPage::ShowActivity() {
    const int activity = dialog_.Model().data.activity;
    CheckBoxActive->setChecked(ShowsActive(activity));
    CheckBoxInactive->setChecked(ShowsInactive(activity));
}

void TEmployeesPage::ButtonMoreClick() {
    Fill(true);
    UpdateListButtons();
}

void TEmployeesPage::CheckBoxActivityClick(bool activeBox) {
    TProfileData& data = dialog_.Model().data;
    const QCheckBox* box = activeBox ? CheckBoxActive : CheckBoxInactive;
    data.activity = ActivityAfterClick(data.activity, activeBox, box->isChecked());
    Fill();
    UpdateListButtons();
}

void TEmployeesPage::EditSearchChange() {
    const std::string text = EditSearch->text().toStdString();
    if (!text.empty() && IsSearchTrailer(text.back())) {
        // Setting the shorter text runs the search again.
        EditSearch->setText(QString::fromStdString(text.substr(0, text.size() - 1)));
        return;
    }
    for (ui::TRkTabbedListBox* list : {Chooser->ListAvailable, Chooser->ListSelected}) list->clearSelection();
    if (text.empty()) {
        for (QLabel* label : {LabelFoundAvailable, LabelFoundSelected}) {
            label->clear();
            label->hide();
        }
        return;
    }
    const int searchIn = ComboBoxSearchIn->ItemIndex();
    const auto search = [&](ui::TRkTabbedListBox* list, QLabel* label) {
        int found = 0;
        for (int i = 0; i < list->Count(); ++i) {
            const TEmployeeRow* row = Selection().Find(ItemCode(list->Items(i).toStdString()));
            if (row && SearchMatches(*row, searchIn, text)) {
                list->SetSelected(i, true);
                ++found;
            }
        }
        label->setText(QString("Found %1 matches").arg(found));
        label->show();
    };
    if (CheckBoxLookAvailable->isChecked()) search(Chooser->ListAvailable, LabelFoundAvailable);
    if (CheckBoxLookSelected->isChecked()) search(Chooser->ListSelected, LabelFoundSelected);
}

void TEmployeesPage::CheckBoxLookClick(bool availableBox) {
    QCheckBox* box = availableBox ? CheckBoxLookAvailable : CheckBoxLookSelected;
    if (!box->isChecked()) {
        QLabel* label = availableBox ? LabelFoundAvailable : LabelFoundSelected;
        label->clear();
        label->hide();
        (availableBox ? CheckBoxLookSelected : CheckBoxLookAvailable)->setChecked(true);
    }
    EditSearchChange();
}

}  // namespace reports
