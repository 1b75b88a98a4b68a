#include "reports/wizard/CategoryPage.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/rtl/StringUtils.h"
#include "reports/core/DataModule.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/ListChooser.h"
#include "reports/wizard/PageTitle.h"

namespace reports {

const TCategory TCategoryPage::kCostCenters = {"Select Cost Centers: ",
                                               "Available Cost Centers: ",
                                               "Selected Cost Centers: ",
                                               &TDM::tbTableCST_CENTER,
                                               "CostCenter",
                                               "CostDescrip",
                                               &TUserInfo::IsCostCenterAllowed,
                                               &TProfileData::costCenters,
                                               true};
// The department lists keep the table's order.
const TCategory TCategoryPage::kDepartments = {"Select Departments: ",
                                               "Available Departments: ",
                                               "Selected Departments: ",
                                               &TDM::tbTableDEPARTMENT,
                                               "DeptNo",
                                               "DeptDescrip",
                                               &TUserInfo::IsDepartmentAllowed,
                                               &TProfileData::departments,
                                               false};
const TCategory TCategoryPage::kJobClasses = {"Select Job Classes: ",
                                              "Available Job Classes: ",
                                              "Selected Job Classes: ",
                                              &TDM::tbTableJOB_CLASS,
                                              "JobClass",
                                              "JobDescrip",
                                              &TUserInfo::IsJobClassAllowed,
                                              &TProfileData::jobClasses,
                                              true};
const TCategory TCategoryPage::kPayClasses = {"Select Pay Classes: ",
                                              "Available Pay Classes: ",
                                              "Selected Pay Classes: ",
                                              &TDM::tbTablePAY_CLASS,
                                              "PayClass",
                                              "PayDescrip",
                                              &TUserInfo::IsPayClassAllowed,
                                              &TProfileData::payClasses,
                                              true};

TCategoryPage::TCategoryPage(TDlgEditProp& dialog, const TCategory& category, QWidget& content)
    : QWidget(&content), dialog_(dialog), category_(category) {
    LabelTitle = NewPageTitle(category.title, this);
    Chooser = new TListChooser(category.available, category.selected, this);
    Chooser->SetSorted(category.sorted);
    Chooser->OnMoved = [this] { TakeOver(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTitle);
    layout->addSpacing(8);
    layout->addWidget(Chooser, 1);
    auto* outer = new QVBoxLayout(&content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
}

void TCategoryPage::Fill() {
    const std::vector<std::string>& chosen = dialog_.Model().data.*category_.list;
    const TUserInfo* owner = dialog_.Model().Owner();
    db::TtbTable& table = dialog_.DataModule().*category_.table;
    TChooserList available = Chooser->State(TListChooser::sdAvailable);
    TChooserList selected = Chooser->State(TListChooser::sdSelected);
    available.Clear();
    selected.Clear();
    for (table.First(); !table.Eof(); table.Next()) {
        const std::string code = rtl::Trim(table.FieldByName(category_.codeField)->AsString());
        const std::string text = code + "\t" + rtl::Trim(table.FieldByName(category_.descriptionField)->AsString());
        if (std::find(chosen.begin(), chosen.end(), code) != chosen.end())
            selected.Add(text);
        else if (owner && (owner->*category_.allowed)(code))
            available.Add(text);
    }
    Chooser->SetState(TListChooser::sdAvailable, available);
    Chooser->SetState(TListChooser::sdSelected, selected);
    UpdateListButtons();
}

void TCategoryPage::TakeOver() {
    if (dialog_.Filling()) return;
    dialog_.Model().data.*category_.list = Chooser->Codes(TListChooser::sdSelected);
}

void TCategoryPage::UpdateListButtons() { Chooser->UpdateListButtons(); }

void TCategoryPage::Clear() { Chooser->Clear(); }

}  // namespace reports
