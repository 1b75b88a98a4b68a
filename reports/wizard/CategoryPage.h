// TCategoryPage: one of the report-properties dialog's four category pages (cost centers, departments,
// job classes, pay classes): a two-list chooser of the category table's codes. Filling puts the model's
// codes in Selected and the other codes the profile's owner may see in Available; taking over makes the
// model's list the codes of Selected.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QLabel;

namespace db {
class TtbTable;
}

namespace reports {

class TDM;
class TDlgEditProp;
class TListChooser;
class TUserInfo;
struct TProfileData;

// What tells the four category pages apart.
struct TCategory {
    const char* title;
    const char* available;
    const char* selected;
    db::TtbTable TDM::*table;
    const char* codeField;
    const char* descriptionField;
    bool (TUserInfo::*allowed)(const std::string&) const;
    std::vector<std::string> TProfileData::*list;
    bool sorted;
};

class TCategoryPage : public QWidget {
    Q_OBJECT

public:
    static const TCategory kCostCenters, kDepartments, kJobClasses, kPayClasses;

    TCategoryPage(TDlgEditProp& dialog, const TCategory& category, QWidget& content);

    QLabel* LabelTitle;
    TListChooser* Chooser;

    // Both lists from the table and the model, then the buttons.
    void Fill();
    // The model's list from Selected (nothing while the dialog fills its pages).
    void TakeOver();
    void UpdateListButtons();
    void Clear();

private:
    TDlgEditProp& dialog_;
    const TCategory& category_;
};

}  // namespace reports
