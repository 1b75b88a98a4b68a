/*
 * Implements the accrual manager's range dialog: besides the code categories of TFRangeCore it
 * adds a Policy panel with a No Policy choice and a user-defined-field panel chosen by name from a
 * combo. Whichever panel the user last chose becomes category_, and MatchingEmployeeItems turns it
 * and that panel's selected items into the employee items of the working table. The lists are
 * loaded when the dialog is activated, and every change of choice empties the employee dialog's
 * list, so the Employee button refills it from the current choice. The employee dialog is released
 * when this dialog closes.
 */
#include "shared/selection/TFRangeAccrual.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"

namespace selection::accrual {

// The employee dialog receives the working table and employee filter and is kept by the private
// constructor.
TFRange::TFRange(db::TtbTable& workingTable, std::function<std::string()> employeeFilter, QWidget* owner)
    : TFRange(ui::Create<TFEmployee>(workingTable, std::move(employeeFilter)), owner) {}

TFRange::TFRange(ui::FormPtr<TFEmployee> employee, QWidget* owner)
    : TFRangeCore(employee.get(), owner), employee_(std::move(employee)) {
    SetCaption("Select a range of employees");

    AddCategory("Policy", RBAllPolicy, PPolicy, ListPolicy);
    RBAllPolicy->setObjectName("RBAllPolicy");
    PPolicy->setObjectName("PPolicy");
    ListPolicy->setObjectName("ListPolicy");
    QWidget* policyGroup = PPolicy->parentWidget();
    // No Policy joins the Policy panel's button group, so it excludes All and Select there.
    RBNoPolicy = new QRadioButton("No Policy", policyGroup);
    RBNoPolicy->setObjectName("RBNoPolicy");
    PPolicy->group()->addButton(RBNoPolicy);
    policyGroup->layout()->addWidget(RBNoPolicy);

    // The user-defined field: a name chosen in the combo makes it the active category.
    QRadioButton* userAll = nullptr;
    QRadioButton* userSelect = nullptr;
    AddCategory("User Defined", userAll, userSelect, ListUserDefined);
    ListUserDefined->setObjectName("ListUserDefined");
    QWidget* userGroup = userAll->parentWidget();
    // The panel's own radio buttons are hidden; choosing a name in the combo is what selects this
    // panel.
    userAll->hide();
    userSelect->hide();
    cmbUserDefined = new ui::ComboBox(userGroup);
    cmbUserDefined->setObjectName("cmbUserDefined");
    userGroup->layout()->addWidget(cmbUserDefined);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EmployeesPanel(), 1);
    layout->addLayout(ButtonRow());
    resize(560, 460);

    ui::Connect(RBNoPolicy, &QRadioButton::clicked, this, &TFRange::RBNoPolicyClick);
    cmbUserDefined->OnChange = [this] { ui::Guard([this] { cmbUserDefinedChange(); }); };
    ui::Connect(OK, &QPushButton::clicked, this, &TFRange::btnOKClick);
    ui::Connect(Cancel, &QPushButton::clicked, this, &TFRange::btnCancelClick);
    // The core's "Employee" handler shows the dialog as it is; this variant fills its list first.
    BEmployee->disconnect();
    // The core's connection is removed first, so only this handler runs on a click.
    ui::Connect(BEmployee, &QPushButton::clicked, this, &TFRange::btnEmployeeClick);
}

TFRange::~TFRange() = default;

void TFRange::FormCreate() {
    cmbUserDefined->Clear();
    for (const std::string& name : LoadUserDefinedNames()) cmbUserDefined->AddItem(QString::fromStdString(name));
    // No field name is chosen at first, so the user panel stays inactive until one is.
    cmbUserDefined->SetItemIndex(-1);
}

void TFRange::FormActivate() {
    // The boxes below activate the dialog again when they close: a table that failed is not read again
    // while this dialog lives, so that its error is shown once and not in an endless round.
    if (fillFailed_) return;
    try {
        // Runs on every activation until a load fails, reloading all lists and resetting every
        // panel to All.
        FillLists();
    } catch (const db::EDatabaseError& e) {
        fillFailed_ = true;
        ui::ShowMessage("A database error has occurred.");
        // The second box reports the exception's own text after the words "Error code".
        ui::ShowMessage(std::string("Error code ") + e.what());
    } catch (const std::exception&) {
        fillFailed_ = true;
        ui::ShowMessage("An unexpected error has occurred.");
    }
}

void TFRange::FillLists() {
    // Each code category list is loaded from the access-field items for that category.
    for (int category = 0; category < kCodeCategories; ++category)
        FillList(category, LoadAccessFieldItems(static_cast<TCategory>(category)));
    // "All" in the five categories, cost center last, so that it ends as the active one.
    for (int panel : {kPolicyPanel, int(ctPayClass), int(ctJobClass), int(ctDepartment), int(ctCostCenter)}) {
        // Picks the All button that belongs to the panel being reset.
        QRadioButton* all = panel == kPolicyPanel   ? RBAllPolicy
                            : panel == ctPayClass   ? RBAllPayCl
                            : panel == ctJobClass   ? RBAllJobCl
                            : panel == ctDepartment ? RBAllDept
                                                    : RBAllCostC;
        all->setChecked(true);
        // AllClick also records the panel as the active category and empties the employee list.
        AllClick(panel);
    }
}

void TFRange::FormClose(ui::TCloseAction& action) {
    // The employee dialog lives as long as this showing of the range dialog.
    employee_.reset();
}

void TFRange::ChoicesChanged() {
    // The employee list is emptied so that the Employee button rebuilds it for the new choice, and
    // any chosen user-defined field is dropped.
    if (employee_) employee_->ClearList();
    cmbUserDefined->SetItemIndex(-1);
    cmbUserDefined->setCurrentText(QString());
}

void TFRange::Display(int panel) {
    TFRangeCore::Display(panel);
    // Only the code categories and the Policy panel become the active category here; the user
    // panel and No Policy set category_ themselves.
    if (panel < kCodeCategories || panel == kPolicyPanel) category_ = panel;
}

void TFRange::SelectClick(int panel) { Display(panel); }

void TFRange::AllClick(int panel) {
    if (panel == kPolicyPanel) {
        // Policy items are reloaded on each All click and then all selected.
        FillList(kPolicyPanel, LoadPolicyItems());
        ListPolicy->SelectAll();
        Display(kPolicyPanel);
    } else {
        CategoryList(panel).SelectAll();
        Display(panel);
    }
    ChoicesChanged();
}

void TFRange::ListClick(int panel) {
    // Clicking the policy list switches the panel to Select; any other panel index past the code
    // categories only empties the employee list.
    if (panel == kPolicyPanel)
        PPolicy->setChecked(true);
    else if (panel < kCodeCategories)
        TFRangeCore::ListClick(panel);
    ChoicesChanged();
}

void TFRange::RBNoPolicyClick() {
    ListPolicy->Clear();
    TFRangeCore::Display(kPolicyPanel);
    // No Policy leaves no list to read, and only the employee list is emptied, so a chosen
    // user-defined field stays in the combo.
    category_ = kNoPolicyCategory;
    if (employee_) employee_->ClearList();
}

void TFRange::cmbUserDefinedChange() {
    const std::string name = cmbUserDefined->Text().toStdString();
    const std::vector<std::string> names = LoadUserDefinedNames();
    // userField_ is the 1-based position of the chosen name in a fresh load of the names, or 0
    // when not found, in which case nothing changes. For example, names A, B and C with B chosen
    // give userField_ 2 and category kFirstUserFieldCategory + 1.
    userField_ = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            userField_ = static_cast<int>(i) + 1;
            break;
        }
    if (userField_ == 0) return;
    FillList(kUserPanel, LoadUserFieldValues(userField_));
    ListUserDefined->SelectAll();
    TFRangeCore::Display(kUserPanel);
    // The panel's caption shows the chosen field name.
    lblList->setText(QString::fromStdString(name));
    category_ = kFirstUserFieldCategory + userField_ - 1;
    if (employee_) employee_->ClearList();
}

std::vector<std::string> TFRange::MatchingEmployeeItems() {
    if (!employee_) return {};
    TActiveChoice choice;
    choice.category = category_;
    // No Policy reads no list, so its choice carries no selected items; every user-defined field
    // reads the one user panel, and a code category or policy reads its own panel.
    const int panel = category_ == kNoPolicyCategory         ? -1
                      : category_ >= kFirstUserFieldCategory ? kUserPanel
                                                             : category_;
    if (panel >= 0) choice.selected = SelectedItems(panel);
    db::TtbTable& working = employee_->WorkingTable();
    // Matching runs against the database and table behind the employee dialog's working table.
    return AccrualMatchingEmployees(working.DatabaseName(), working.TableName(), choice);
}

void TFRange::btnEmployeeClick() {
    if (!employee_) return;
    // The list is filled from the current choice only when it is empty; an empty result has
    // already been reported, so the dialog is shown only when it has items.
    employee_->FillEmployeeList();
    if (employee_ && employee_->HasItems()) employee_->ShowModal();
}

}  // namespace selection::accrual
