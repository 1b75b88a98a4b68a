// TDlgEditProp "Report Properties": the one dialog through which report profiles are made and changed. In
// wizard mode (a new profile) its ten pages come one after another through Next and Back and the last,
// "Action", asks what to do and under which name; in properties mode (an existing profile) a tab control
// jumps to any of the first nine pages and OK saves after a question. The profile itself is the model
// (TEditPropModel); the pages show it and write the user's choices back into it. The selection filter
// library stays loaded for the dialog's life.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/controls/PageManager.h"
#include "reports/core/EditPropModel.h"
#include "reports/core/FilterLibrary.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace ui {
class Notebook;
}

namespace reports {

class TDM;
class TCategoryPage;
class TDatesPage;
class TEmployeesPage;
class TPageInformation;
class TPageOutput;
class TPageSortOrder;

class TDlgEditProp : public ui::TForm {
    Q_OBJECT

public:
    // The pages, in order; the first nine have a tab in properties mode.
    enum Page : int {
        pgDates,
        pgCostCenter,
        pgDepartment,
        pgJobClass,
        pgPayClass,
        pgEmployees,
        pgInformation,
        pgSortOrder,
        pgOutput,
        pgAction,
        kPageCount
    };
    // The items of RadioGroupAction.
    enum Action : int { acSaveAndRun = 0, acSave = 1, acRunOnly = 2 };
    static constexpr const char* kErrorCaption = "Noncritical run time error";

    // Loads the selection filter library; raises "Error during loading library - dll not found".
    explicit TDlgEditProp(TDM& dm, QWidget* owner = nullptr, std::function<std::vector<std::string>()> printers = {});
    ~TDlgEditProp() override;

    // What the program shell and the profiles explorer call.
    void NewProfile();
    void LoadProfile(int repId);
    void SetWizardMode(bool value);
    bool WizardMode() const { return wizardMode_; }
    void SetOwner(const std::string& userId) { model_.SetOwner(userId); }
    void SetOwnerToLoggedInUser() { model_.SetOwnerToLoggedInUser(); }
    int ProfileId() const { return model_.ProfileId(); }
    std::string ProfileName() const { return model_.ProfileName(); }
    // RadioGroupAction's item index (-1 none).
    int ActionIndex() const;
    void SetActionIndex(int index);

    TEditPropModel& Model() { return model_; }
    bool Filling() const { return filling_; }
    TDM& DataModule() { return dm_; }
    TFilterLibrary& Library() { return library_; }

    // The date and selection pages (built on the first six notebook pages).
    TDatesPage* PageDates = nullptr;
    TCategoryPage* PageCostCenter = nullptr;
    TCategoryPage* PageDepartment = nullptr;
    TCategoryPage* PageJobClass = nullptr;
    TCategoryPage* PagePayClass = nullptr;
    TEmployeesPage* PageEmployees = nullptr;
    void PageProxyCostCenterLeave(ui::TPageDirection direction);

    // Controls.
    QTabBar* TabControlProperties;
    ui::Notebook* NotebookPages;
    ui::PageManager* PageManagerPages;
    QPushButton* ButtonBack;
    QPushButton* ButtonNext;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    // Action page.
    QLabel* LabelAction;
    QGroupBox* RadioGroupAction;
    QRadioButton* RadioAction[3];
    QGroupBox* GroupBoxName;
    QLineEdit* EditReportName;
    // The information, sort and output pages.
    TPageInformation* PageInformation = nullptr;
    TPageSortOrder* PageSortOrder = nullptr;
    TPageOutput* PageOutput = nullptr;

    // Handlers.
    void ButtonOKClick();
    void ButtonCancelClick();
    void RadioGroupActionClick();
    void EditReportNameChange();
    void TabControlPropertiesChange();
    void PageProxyDatesEnter(ui::TPageDirection direction);
    void PageProxyDatesLeave(ui::TPageDirection direction);
    void PageProxyEmployeesEnter(ui::TPageDirection direction);
    void PageProxyEmployeesLeave(ui::TPageDirection direction);
    void PageProxyActionEnter(ui::TPageDirection direction);

    // The selection expression through the filter library's editor: the expression cut to 512 characters
    // in a 513-byte buffer of size 512; a confirmed text replaces it.
    void EditExpression();
    // Test seam: the call of the library's editor.
    void SetFilterDialog(std::function<bool(char* buffer, int size)> dialog) { filterDialog_ = std::move(dialog); }

    // Steps of the pages: filling a page from the model and taking a page's lists over into it.
    void FillPayClassChoice();
    void ShowDateInterval();
    void FillCostCenters();
    void FillDepartments();
    void FillJobClasses();
    void FillPayClasses();
    void ShowEmployees();
    void ShowReportInformation();
    void FillExceptions();
    void ShowSectionSheets();
    void FillLabourFields();
    void FillSortFields();
    void ShowSortSettings();
    void ShowDestination();
    void TakeCostCenters();
    void TakeDepartments();
    void TakeJobClasses();
    void TakePayClasses();
    void TakeEmployees();
    void TakeInformation();

protected:
    void FormShow() override;
    void FormHide();
    void hideEvent(QHideEvent* event) override;

private:
    bool Confirm(const std::string& question, bool noByDefault = false);
    // Saves, creating the profile under newName when given; errors and a taken name are shown here.
    bool Save(const std::string* newName);
    void BuildPages();
    void BuildActionPage(QWidget& page);
    void BuildSelectionPage(int page, QWidget& content);
    void ClearSelectionPages();

    TDM& dm_;
    TEditPropModel model_;
    TFilterLibrary library_;
    std::function<bool(char*, int)> filterDialog_;
    bool wizardMode_ = true;
    bool filling_ = false;
};

}  // namespace reports
