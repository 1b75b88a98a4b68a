// TfrmInactiveEmp ("Inactive Employee information"): the inactive periods of the working set's current
// employee in order of their start dates, with a pop-up menu to add, edit and delete one. Every activation
// (at opening and after each of its dialogs) sets the period table's filter to the current employee, since
// the calculation sets filters of its own on the same table.
#pragma once

#include <memory>

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class MenuItem;
class PopupMenu;
class TDBEdit;
class TDBGrid;
}  // namespace ui

namespace accruals {

class TAccrualDataModule;

class TfrmInactiveEmp : public ui::TForm {
    Q_OBJECT
public:
    explicit TfrmInactiveEmp(TAccrualDataModule& dataModule, QWidget* owner = nullptr);
    ~TfrmInactiveEmp() override;

    void AddInactiveInterval1Click();
    void EditInactiveInterval1Click();
    void DeleteInactiveInterval1Click();
    // A double click on the grid: the add dialog without a period, else the edit dialog.
    void grdIntervalsDblClick();

    ui::TDBEdit* edtFirstName = nullptr;
    ui::TDBEdit* edtLastName = nullptr;
    ui::TDBGrid* grdIntervals = nullptr;
    std::unique_ptr<ui::PopupMenu> pmIntervals;
    ui::MenuItem* AddInactiveInterval1 = nullptr;
    ui::MenuItem* EditInactiveInterval1 = nullptr;
    ui::MenuItem* DeleteInactiveInterval1 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void FormActivate() override;

private:
    bool HasPeriod() const;

    TAccrualDataModule& dm_;
};

}  // namespace accruals
