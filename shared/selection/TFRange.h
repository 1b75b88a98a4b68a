// The schedule editor's range dialog `TFRange` (the full variant): the four code categories for the
// logged-in user from ACCESS_FIELDS, the restrictions on the user-defined fields, the page "Date Range"
// and "Save as:". It fills the TRangeSelection that the profile manager stores, and works out what a
// stored one selects today.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/PageControl.h"
#include "shared/selection/PayPeriods.h"
#include "shared/selection/RangeSelection.h"
#include "shared/selection/SelectionRecord.h"
#include "shared/selection/TFRangeCore.h"
#include "shared/selection/UserFieldRestrictions.h"

namespace selection::full {

class TFRange : public TFRangeCore {
    Q_OBJECT

public:
    explicit TFRange(QWidget* owner = nullptr);
    ~TFRange() override;

    ui::PageControl* PageControl;
    QWidget* tsEmployees;
    QWidget* tsDateRange;
    ui::ComboBox* cmbRange;
    QLabel* lblPayClass;
    ui::ComboBox* cmbPayClass;
    QLabel* lblNext;
    QLineEdit* edtNext;
    QLabel* lblStartOn;
    ui::DateTimePicker* dtpStart;
    ui::DateTimePicker* dtpEnd;
    QLineEdit* edtCount;  // the distance of the Date range kind
    ui::ComboBox* cmbUnit;
    QCheckBox* chkUntil;
    QCheckBox* chkForward;
    QCheckBox* chkBackward;
    QCheckBox* chkSaveAs;
    QLineEdit* edtName;

    // The suite's user-id scramble, as the unit of this dialog publishes it.
    static std::string ToAngou(const std::string& userId);

    void OKClick();
    void CancelClick();
    void cmbRangeChange();
    void chkUntilMouseDown() { SetBox(chkUntil); }
    void chkForwardMouseDown() { SetBox(chkForward); }
    void chkBackwardMouseDown() { SetBox(chkBackward); }

    TRangeSelection BuildSelection(bool saveAs, const std::string& name);
    void BuildSelection(TRangeSelection& selection, bool saveAs, const std::string& name) {
        selection = BuildSelection(saveAs, name);
    }
    void CollectProfileEmployees(const TRangeSelection& selection, std::vector<std::string>& list) const;
    void ComputeDateRange(const TRangeSelection& selection, rtl::TDateTime& start, rtl::TDateTime& end) const;
    // Shows the dialog loaded with a stored selection; a confirmed dialog rebuilds it under its stored
    // name, a cancelled one leaves it unchanged. Answers true.
    bool EditSelection(TRangeSelection& selection);

    // The pay period `offset` periods after the one that holds today.
    static TDateRange PayPeriodDates(int offset, int payPeriod, rtl::TDateTime payStart);
    void LoadUserFieldRestrictions();
    static bool IsInList(const std::string& value, const std::vector<std::string>& list) {
        return TUserFieldRestrictions::IsInList(value, list);
    }
    // Chooses the item whose code is code (the first item for an empty code).
    static void SelectComboByCode(ui::ComboBox& comboBox, const std::string& code);

    const std::string& ScrambledUserId() const { return userId_; }
    bool Editing() const { return editing_; }
    // What the dialog holds, for BuildSelection.
    TRangeChoices Choices() const;

protected:
    void FormCreate() override;
    void FormShow() override;
    const TUserFieldRestrictions* Restrictions() const override { return &restrictions_; }

private:
    void ApplyKindVisibility();
    void SetBox(QCheckBox* box);
    void ApplyBoxes();

    TFRange(ui::FormPtr<TFEmployee> employee, QWidget* owner);

    ui::FormPtr<TFEmployee> ownedEmployee_;
    TUserFieldRestrictions restrictions_;
    std::string userId_;
    bool editing_ = false;
};

}  // namespace selection::full
