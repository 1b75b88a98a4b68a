// TfrmAcrlAward ("Hours to Award"): the award table of one rule (ACCRUAL_AWARD_HOURS), with the add, edit
// and delete commands. All entries of a rule have one type: date entries ("By Date") or hours entries
// ("By Hours worked"); the window lets the user switch type only while the rule has no entry.
//
// The caller creates the window, restricts the data module's award table to the current rule (the main
// window's FilterRuleAwardHours), shows gbOptions unless the rule's POLWorkedType is "HoursWorked", shows
// it modally and frees it. The window reads the rules table's current row (the rule) and the frame's
// selected policy and pay code. TfrmAddAward and TfrmEditAward read the window's mode, so they are opened
// only from here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class MenuItem;
class PopupMenu;
class TDBGrid;
class TDBNavigator;
}  // namespace ui

namespace accruals {

class AccrualFrame;
class TAccrualDataModule;

class TfrmAcrlAward : public ui::TForm {
    Q_OBJECT
public:
    TfrmAcrlAward(TAccrualDataModule& dataModule, AccrualFrame& frame, QWidget* owner = nullptr);
    ~TfrmAcrlAward() override;

    TAccrualDataModule& DataModule() const { return dm_; }
    AccrualFrame& Frame() const { return frame_; }
    // The mode the add and edit dialogs take: hours columns shown means hours entries.
    bool HoursColumnsShown() const { return hoursColumns_; }

    // Commands of the pop-up menu (a double click on the grid is the edit command).
    void AddHoursToAward1Click();
    void EditHoursToAward1Click();
    void DeleteHoursToAward1Click();
    void rbByDateClick();
    void rbByHoursClick();

    QLineEdit* edtPolicy = nullptr;
    QLineEdit* edtPayCode = nullptr;
    QGroupBox* gbOptions = nullptr;
    QRadioButton* rbByDate = nullptr;
    QRadioButton* rbByHours = nullptr;
    QLabel* lblUserDate = nullptr;
    ui::TDBGrid* dbgAwards = nullptr;
    ui::TDBNavigator* nvAwards = nullptr;
    std::unique_ptr<ui::PopupMenu> pmAwards;
    ui::MenuItem* AddHoursToAward1 = nullptr;
    ui::MenuItem* EditHoursToAward1 = nullptr;
    ui::MenuItem* DeleteHoursToAward1 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void SetHoursColumns(bool shown);
    bool HasEntries() const;
    void ShowAddDialog();

    TAccrualDataModule& dm_;
    AccrualFrame& frame_;
    bool hoursColumns_ = false;
    // The captions over the grid's columns, by column (hidden with their column).
    std::vector<QLabel*> titles_;
};

}  // namespace accruals
