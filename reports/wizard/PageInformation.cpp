#include "reports/wizard/PageInformation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/TabbedListBox.h"
#include "reports/core/ExceptionCodes.h"
#include "reports/core/ReportPageRules.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/ListChooser.h"
#include "reports/wizard/ListMoveButton.h"
#include "reports/wizard/PageTitle.h"

namespace reports {

namespace {

bool Named(const CodedList& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const CodedName& f) { return f.name == name; });
}

// The Selected items with their codes, in the list's order.
CodedList Selected(const TListChooser& chooser) {
    CodedList items;
    for (const TChooserItem& item : chooser.State(TListChooser::sdSelected).items)
        items.push_back({item.text, item.data});
    return items;
}

}  // namespace

TPageInformation::TPageInformation(TDlgEditProp& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("PageInformation");
    LabelInformationTitle = NewPageTitle("Select Information for Report: ", this);
    LabelTitle = new QLabel("Report Title: ", this);
    EditTitle = new QLineEdit(this);
    EditTitle->setObjectName("EditTitle");

    auto* sections = new QGroupBox(" Report Sections ", this);
    sections->setObjectName("GroupBoxSections");
    CheckBoxAudit = new QCheckBox("Supervisor Changes", sections);
    CheckBoxSignature = new QCheckBox("Signature Line", sections);
    CheckBoxLabour = new QCheckBox("Labor Distribution", sections);
    CheckBoxPunches = new QCheckBox("Punch Information", sections);
    CheckBoxReasons = new QCheckBox("Adjustment reasons", sections);
    auto* sectionGrid = new QGridLayout(sections);
    sectionGrid->setVerticalSpacing(0);
    sectionGrid->addWidget(CheckBoxAudit, 0, 0);
    sectionGrid->addWidget(CheckBoxSignature, 1, 0);
    sectionGrid->addWidget(CheckBoxLabour, 0, 1);
    sectionGrid->addWidget(CheckBoxPunches, 1, 1);
    sectionGrid->addWidget(CheckBoxReasons, 0, 2);

    RadioGroupTotal = new ui::RadioGroup("Total Format", this);
    RadioGroupTotal->setObjectName("RadioGroupTotal");
    RadioGroupTotal->SetItems({"Dollars", "Hours", "Both"});
    RadioGroupTotal->SetColumns(3);

    PageControlSheets = new ui::PageControl(this);
    PageControlSheets->setObjectName("PageControlSheets");
    PageControlSheets->setDocumentMode(true);
    BuildEmployeeSheet();
    BuildExceptionsSheet();
    BuildLabourSheet();

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(LabelTitle);
    titleRow->addWidget(EditTitle, 1);
    auto* upper = new QHBoxLayout;
    upper->addWidget(sections, 3);
    upper->addWidget(RadioGroupTotal, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelInformationTitle);
    layout->addLayout(titleRow);
    layout->addLayout(upper);
    layout->addWidget(PageControlSheets, 1);

    connect(EditTitle, &QLineEdit::textChanged, this, [this] {
        if (!showing_) dialog_.Model().data.title = EditTitle->text().toStdString();
    });
    ConnectSection(CheckBoxAudit, scAudit);
    ConnectSection(CheckBoxSignature, scSignature);
    ConnectSection(CheckBoxLabour, scLabour);
    ConnectSection(CheckBoxPunches, scPunches);
    ConnectSection(CheckBoxReasons, scReasons);
    ConnectSection(CheckBoxIncludeExceptions, scExceptions);
    // Only the user's check changes the labour fields; the boxes set from the model do not.
    connect(CheckBoxLabour, &QCheckBox::clicked, this, [this] { CheckBoxLabourClick(); });
    connect(CheckBoxOnlyWithExceptions, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) dialog_.Model().data.onlyWithExceptions = on ? 1 : 0;
    });
    RadioGroupTotal->OnClick = [this] { dialog_.Model().data.totalFormat = RadioGroupTotal->ItemIndex(); };
    RadioGroupInfoType->OnClick = [this] { RadioGroupInfoTypeClick(); };
}

QWidget* TPageInformation::BuildEmployeeSheet() {
    QWidget* sheet = PageControlSheets->AddPage("Employee Information");
    ChooserFields = new TListChooser("Available fields: ", "Selected fields: ", sheet, {});
    ChooserFields->setObjectName("ChooserFields");
    ChooserFields->OnMoved = [this] { TakeInformationFields(); };
    RadioGroupInfoType = new ui::RadioGroup({}, sheet);
    RadioGroupInfoType->setObjectName("RadioGroupInfoType");
    RadioGroupInfoType->SetItems({"Short information", "Detail information"});
    RadioGroupInfoType->SetColumns(2);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(ChooserFields, 1);
    layout->addWidget(RadioGroupInfoType);
    return sheet;
}

QWidget* TPageInformation::BuildExceptionsSheet() {
    QWidget* sheet = PageControlSheets->AddPage("Punches and Exceptions Information");
    ChooserExceptions = new TListChooser("Available Exceptions: ", "Selected Exceptions: ", sheet, {6, 25});
    ChooserExceptions->setObjectName("ChooserExceptions");
    ChooserExceptions->OnMoved = [this] { TakeExceptions(); };
    CheckBoxIncludeExceptions = new QCheckBox("Include exceptions information", sheet);
    CheckBoxOnlyWithExceptions = new QCheckBox("Print employees with selected exceptions only", sheet);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(CheckBoxIncludeExceptions);
    boxes->addWidget(CheckBoxOnlyWithExceptions);
    boxes->addStretch();
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(ChooserExceptions, 1);
    layout->addLayout(boxes);
    return sheet;
}

QWidget* TPageInformation::BuildLabourSheet() {
    QWidget* sheet = PageControlSheets->AddPage("Labor Distribution Information");
    // One selected item, in the order of the catalogue and of the profile; no moves of all items.
    ChooserLabour = new TListChooser("Available fields: ", "Selected fields: ", sheet, {});
    ChooserLabour->setObjectName("ChooserLabour");
    ChooserLabour->SetSorted(false);
    ChooserLabour->SetMultiSelect(false);
    ChooserLabour->ButtonIncludeAll->hide();
    ChooserLabour->ButtonExcludeAll->hide();
    ChooserLabour->OnMoved = [this] {
        TakeLabourFields();
        UpdateListButtons();
    };
    ButtonLabourUp = ListMoveButton("Up", "ButtonLabourUp", sheet);
    ButtonLabourDown = ListMoveButton("Down", "ButtonLabourDown", sheet);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonLabourUp);
    buttons->addWidget(ButtonLabourDown);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(sheet);
    layout->addWidget(ChooserLabour, 1);
    layout->addLayout(buttons);

    for (ui::ListBox* list : {static_cast<ui::ListBox*>(ChooserLabour->ListAvailable),
                              static_cast<ui::ListBox*>(ChooserLabour->ListSelected)}) {
        // The chooser notes the focus from the click; up and down follow it.
        auto chooserClick = list->OnClick;
        list->OnClick = [this, chooserClick] {
            chooserClick();
            UpdateListButtons();
        };
    }
    connect(ButtonLabourUp, &QPushButton::clicked, this, [this] { ButtonLabourUpClick(); });
    connect(ButtonLabourDown, &QPushButton::clicked, this, [this] { ButtonLabourDownClick(); });
    return sheet;
}

void TPageInformation::ConnectSection(QCheckBox* box, int section) {
    connect(box, &QCheckBox::toggled, this, [this, section](bool on) {
        if (!showing_) dialog_.Model().data.sections[section] = on ? 1 : 0;
        ShowSheetTabs();
    });
}

void TPageInformation::ShowSheetTabs() {
    PageControlSheets->SetTabVisible(shExceptions, CheckBoxPunches->isChecked());
    PageControlSheets->SetTabVisible(shLabour, CheckBoxLabour->isChecked());
}

void TPageInformation::ShowReportInformation() {
    TProfileData& data = dialog_.Model().data;
    showing_ = true;
    EditTitle->setText(QString::fromStdString(data.title));
    RadioGroupInfoType->SetItemIndex(data.infoType == 0 ? 0 : 1);
    CheckBoxPunches->setChecked(data.sections[scPunches] != 0);
    CheckBoxReasons->setChecked(data.sections[scReasons] != 0);
    CheckBoxLabour->setChecked(data.sections[scLabour] != 0);
    CheckBoxAudit->setChecked(data.sections[scAudit] != 0);
    CheckBoxIncludeExceptions->setChecked(data.sections[scExceptions] != 0);
    CheckBoxSignature->setChecked(data.sections[scSignature] != 0);
    const TUserInfo* owner = dialog_.Model().Owner();
    const bool dollars = owner && owner->ShowDollars();
    RadioGroupTotal->setEnabled(dollars);
    // An owner who may not see dollars gets hours whatever the profile holds.
    RadioGroupTotal->SetItemIndex(dollars ? data.totalFormat : 1);
    showing_ = false;
    FillInformationFields();
}

void TPageInformation::FillInformationFields() {
    const TProfileData& data = dialog_.Model().data;
    ChooserFields->Clear();
    CodedList fields;
    ListReportFields(fields, data.infoType == 0);
    for (const CodedName& field : fields)
        ChooserFields->Add(Named(data.infoFields, field.name) ? TListChooser::sdSelected : TListChooser::sdAvailable,
                           field.name, field.code);
    ChooserFields->UpdateListButtons();
}

void TPageInformation::RadioGroupInfoTypeClick() {
    dialog_.Model().data.infoType = RadioGroupInfoType->ItemIndex() == 0 ? 0 : 1;
    FillInformationFields();
    dialog_.FillSortFields();
    dialog_.ShowSortSettings();
    // A field that the new type does not offer leaves the profile.
    TakeInformationFields();
    UpdateListButtons();
}

void TPageInformation::CheckBoxLabourClick() {
    TProfileData& data = dialog_.Model().data;
    if (CheckBoxLabour->isChecked())
        data.labourFields = {{LabourFieldName(kLabourDate), kLabourDate},
                             {LabourFieldName(kLabourPayCode), kLabourPayCode}};
    else
        data.labourFields.clear();
    FillLabourFields();
}

void TPageInformation::ShowSectionSheets() {
    PageControlSheets->SetActivePageIndex(shEmployee);
    ShowSheetTabs();
}

void TPageInformation::FillExceptions() {
    const TProfileData& data = dialog_.Model().data;
    ChooserExceptions->Clear();
    showing_ = true;
    CheckBoxOnlyWithExceptions->setChecked(data.onlyWithExceptions == 1);
    showing_ = false;
    for (int index = 1; index <= kExceptionCount; ++index) {
        const std::string code = ExceptionCode(index);
        const bool chosen = std::any_of(data.exceptions.begin(), data.exceptions.end(),
                                        [&](const CodedName& e) { return e.name == code; });
        ChooserExceptions->Add(chosen ? TListChooser::sdSelected : TListChooser::sdAvailable,
                               code + "\t" + ExceptionDescription(index), index);
    }
    ChooserExceptions->UpdateListButtons();
}

void TPageInformation::FillLabourFields() {
    const TProfileData& data = dialog_.Model().data;
    ChooserLabour->Clear();
    CodedList catalogue;
    ListLabourFields(catalogue);
    // Selected keeps the profile's order, which the up and down buttons set.
    for (const CodedName& field : data.labourFields)
        if (Named(catalogue, field.name)) ChooserLabour->Add(TListChooser::sdSelected, field.name, field.code);
    for (const CodedName& field : catalogue)
        if (!Named(data.labourFields, field.name))
            ChooserLabour->Add(TListChooser::sdAvailable, field.name, field.code);
    UpdateListButtons();
}

void TPageInformation::TakeInformation() {
    TakeInformationFields();
    TakeLabourFields();
    TakeExceptions();
}

void TPageInformation::TakeInformationFields() {
    if (dialog_.Filling()) return;
    dialog_.Model().data.infoFields = Selected(*ChooserFields);
}

void TPageInformation::TakeExceptions() {
    if (dialog_.Filling()) return;
    CodedList exceptions;
    for (const TChooserItem& item : ChooserExceptions->State(TListChooser::sdSelected).items)
        exceptions.push_back({ItemCode(item.text), item.data});
    dialog_.Model().data.exceptions = exceptions;
}

void TPageInformation::TakeLabourFields() {
    if (dialog_.Filling()) return;
    dialog_.Model().data.labourFields = Selected(*ChooserLabour);
}

void TPageInformation::UpdateListButtons() {
    ChooserFields->UpdateListButtons();
    ChooserExceptions->UpdateListButtons();
    ChooserLabour->UpdateListButtons();
    const ui::TRkTabbedListBox& available = *ChooserLabour->ListAvailable;
    const ui::TRkTabbedListBox& selected = *ChooserLabour->ListSelected;
    const TMoveButtons buttons = LabourListButtons({available.Count(), available.ItemIndex()},
                                                   {selected.Count(), selected.ItemIndex()}, ChooserLabour->Focus());
    ButtonLabourUp->setEnabled(buttons.up);
    ButtonLabourDown->setEnabled(buttons.down);
}

void TPageInformation::ClearLists() {
    ChooserFields->Clear();
    ChooserExceptions->Clear();
    ChooserLabour->Clear();
}

void TPageInformation::ShiftLabour(int step) {
    ui::TRkTabbedListBox& list = *ChooserLabour->ListSelected;
    const int index = list.ItemIndex();
    const int other = index + step;
    if (index >= 0 && other >= 0 && other < list.Count()) {
        QListWidgetItem* item = list.takeItem(index);
        list.insertItem(other, item);
        list.SetItemIndex(other);
        TakeLabourFields();
    }
    UpdateListButtons();
}

void TPageInformation::ButtonLabourUpClick() { ShiftLabour(-1); }
void TPageInformation::ButtonLabourDownClick() { ShiftLabour(1); }

// The dialog's steps of this page.
void TDlgEditProp::ShowReportInformation() { PageInformation->ShowReportInformation(); }
void TDlgEditProp::FillExceptions() { PageInformation->FillExceptions(); }
void TDlgEditProp::ShowSectionSheets() { PageInformation->ShowSectionSheets(); }
void TDlgEditProp::FillLabourFields() { PageInformation->FillLabourFields(); }
void TDlgEditProp::TakeInformation() { PageInformation->TakeInformation(); }

}  // namespace reports
