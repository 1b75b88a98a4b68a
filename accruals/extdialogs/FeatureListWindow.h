// The list window that the global carry-over and hours-to-qualify windows share: the policy and pay code of
// the rules table's current row in read-only data-aware fields, the pay code's extension rows of one type
// in a read-only grid inside a group, a pop-up menu with add, edit and delete, a double click that adds
// into an empty list and edits otherwise, and "Close". On creation the shared table is filtered to the rows
// shown; the filter stays after the window closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accruals/engine/AcrlLib.h"
#include "accruals/extdialogs/ExtDialogHost.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace ui {
class MenuItem;
class PopupMenu;
class TDBEdit;
class TDBGrid;
}  // namespace ui

namespace accruals {

class FeatureListWindow : public ui::TForm {
    Q_OBJECT
public:
    ~FeatureListWindow() override;

    TAccrualDataModule& DataModule() const { return dm_; }
    AcrlLib& Lib() { return lib_; }
    // The pay code being edited: the rules table's current row.
    std::string Policy() const;
    std::string PayCode() const;

    // The pop-up menu's commands and the grid's double click.
    void AddClick();
    void EditClick();
    void DeleteClick();
    void GridDblClick();

    ui::TDBEdit* edtPolicy = nullptr;
    ui::TDBEdit* edtPayCode = nullptr;
    QGroupBox* gbRows = nullptr;
    ui::TDBGrid* grdRows = nullptr;
    std::unique_ptr<ui::PopupMenu> pmRows;
    ui::MenuItem* AddItem = nullptr;
    ui::MenuItem* EditItem = nullptr;
    ui::MenuItem* DeleteItem = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    struct Texts {
        const char* className;
        const char* caption;
        const char* group;
        const char* add;
        const char* edit;
        const char* remove;
    };
    FeatureListWindow(TAccrualDataModule& dataModule, AccrualFrame& frame, QWidget* owner, const Texts& texts,
                      int entryType, const std::vector<Column>& columns, int rows);

    void FormCreate() override;
    virtual void ShowAddDialog() = 0;
    virtual void ShowEditDialog() = 0;
    // The window's layout: controls a subclass adds go below the group, above "Close".
    QVBoxLayout* Body() const { return body_; }

    TAccrualDataModule& dm_;
    ExtDialogHost host_;
    AcrlLib lib_;
    int entryType_;

private:
    QVBoxLayout* body_ = nullptr;
};

}  // namespace accruals
