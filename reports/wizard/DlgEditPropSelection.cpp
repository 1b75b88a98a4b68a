// The report-properties dialog's date and selection pages: building them on their notebook pages, and
// the dialog's steps that fill them from the model and take them back into it.
#include "reports/wizard/CategoryPage.h"
#include "reports/wizard/DatesPage.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/EmployeesPage.h"

namespace reports {

void TDlgEditProp::BuildSelectionPage(int page, QWidget& content) {
    switch (page) {
        case pgDates:
            PageDates = new TDatesPage(*this, content);
            break;
        case pgCostCenter:
            PageCostCenter = new TCategoryPage(*this, TCategoryPage::kCostCenters, content);
            break;
        case pgDepartment:
            PageDepartment = new TCategoryPage(*this, TCategoryPage::kDepartments, content);
            break;
        case pgJobClass:
            PageJobClass = new TCategoryPage(*this, TCategoryPage::kJobClasses, content);
            break;
        case pgPayClass:
            PagePayClass = new TCategoryPage(*this, TCategoryPage::kPayClasses, content);
            break;
        case pgEmployees:
            PageEmployees = new TEmployeesPage(*this, content);
            break;
        default:
            break;
    }
}

void TDlgEditProp::ClearSelectionPages() {
    for (TCategoryPage* page : {PageCostCenter, PageDepartment, PageJobClass, PagePayClass}) page->Clear();
    PageEmployees->Clear();
}

void TDlgEditProp::FillPayClassChoice() { PageDates->FillPayClasses(); }
void TDlgEditProp::ShowDateInterval() { PageDates->ShowInterval(); }
void TDlgEditProp::FillCostCenters() { PageCostCenter->Fill(); }
void TDlgEditProp::FillDepartments() { PageDepartment->Fill(); }
void TDlgEditProp::FillJobClasses() { PageJobClass->Fill(); }
// Filling the pay classes fills the Date Interval page's pay class list as well.
void TDlgEditProp::FillPayClasses() {
    PagePayClass->Fill();
    FillPayClassChoice();
}
void TDlgEditProp::ShowEmployees() { PageEmployees->Enter(); }
void TDlgEditProp::TakeCostCenters() { PageCostCenter->TakeOver(); }
void TDlgEditProp::TakeDepartments() { PageDepartment->TakeOver(); }
void TDlgEditProp::TakeJobClasses() { PageJobClass->TakeOver(); }
void TDlgEditProp::TakePayClasses() { PagePayClass->TakeOver(); }
void TDlgEditProp::TakeEmployees() { PageEmployees->TakeOver(); }

void TDlgEditProp::PageProxyCostCenterLeave(ui::TPageDirection direction) {
    TakeCostCenters();
    ButtonBack->setEnabled(wizardMode_ && direction == ui::pdForward);
}

}  // namespace reports
