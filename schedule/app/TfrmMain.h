// The schedule editor's main window (form frmMain, caption "HorSchedule"): one row per employee and one
// column per date of the loaded range, with the sixteen descriptive columns locked at the left. It loads
// the days chosen in the profile manager, paints them, saves them with the recalculation request, and asks
// before changes are dropped. The editing commands run only for a user with full rights.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/TableGrid.h"
#include "schedule/HoralisSecurity.h"
#include "schedule/SingleInstance.h"
#include "schedule/dialogs/DayCommands.h"
#include "schedule/grid/DaySet.h"
#include "schedule/grid/GridSettings.h"
#include "schedule/grid/Recalculation.h"

class QLabel;

namespace ui {
class Canvas;
class ComboBox;
class MainMenu;
class MenuItem;
class PopupMenu;
class StatusBar;
class ToolBar;
class ToolButton;
}  // namespace ui

namespace schedule {

struct TShiftRecord;

// A box of grid cells, first and last row and column inclusive: where the last block copy or cut came from.
struct TCellBox {
    int FirstRow = 0;
    int FirstCol = 0;
    int LastRow = 0;
    int LastCol = 0;
};

class TfrmMain : public ui::TForm {
    Q_OBJECT

public:
    // Runs the launch guard (HoralisSecurity1), which raises EProgramEnd when it refuses; then builds the
    // controls and reads the column settings.
    explicit TfrmMain(QWidget* owner = nullptr);
    ~TfrmMain() override;

    // Components.
    THoralisSecurity HoralisSecurity1;
    TSingleInstance SingleInstance1;
    ui::ToolBar* ToolBar1;
    ui::ToolButton* btnNew;
    ui::ToolButton* btnSave;
    ui::ToolButton* btnCut;
    ui::ToolButton* btnCopy;
    ui::ToolButton* btnPaste;
    ui::ToolButton* btnDelete;
    ui::ToolButton* btnEditTemplate;
    QLabel* lblTemplate;
    ui::ComboBox* cmbTemplates;
    ui::TableGrid* grdSchedule;
    ui::StatusBar* StatusBar1;
    ui::TableCell grdDateHeader;
    ui::TableCell grdEmployeeHeaders;
    ui::TableCell grdSchDisplay;
    db::TtbTable tblUDFNames;

    // Main menu items.
    ui::MenuItem* mnuFileNew;
    ui::MenuItem* mnuFileSave;
    ui::MenuItem* mnuFileExit;
    ui::MenuItem* mnuEditCut;
    ui::MenuItem* mnuEditCopy;
    ui::MenuItem* mnuEditPaste;
    ui::MenuItem* mnuEditDelete;
    ui::MenuItem* mnuDataSort;
    ui::MenuItem* mnuHelp;
    // Pop-up menu items.
    ui::MenuItem* mnuPopupDelete;
    ui::MenuItem* mnuScheduleAbsence;
    ui::MenuItem* RefreshGrid1;
    ui::MenuItem* mnuOptionsColors;
    ui::MenuItem* mnuOptionsDisplay;
    ui::MenuItem* mnuSortBy;

    ui::MainMenu& MainMenu1() { return *mainMenu_; }
    ui::PopupMenu& PopupMenu1() { return *popupMenu_; }

    // Fields.
    TDaySet Days;
    TDaySet Clipboard;
    rtl::TDateTime GridStartDate = 0;
    rtl::TDateTime GridEndDate = 0;
    bool ReadOnlyUser = false;
    bool SingleCellClip = false;
    TCellBox ClipBlock;
    bool HasLoaded = false;
    TScheduleColors Colors;
    // Seams of the recalculation request's wait, for tests.
    TRecalculationHooks RecalculationHooks;

    rtl::TDateTime ColumnDate(int col) const { return GridStartDate + col - kDescriptiveColumns; }
    void LoadColumnSettings();
    void SaveColumnSettings();
    bool ColumnHidden(int col) const { return hidden_[col]; }
    // The rights rule for the logged-in user in this program; kept in ReadOnlyUser.
    bool CheckUserRights();
    bool IsReadOnlyUser() const { return ReadOnlyUser; }
    // A day carries the modified mark or the removed mark.
    bool AnyDayModified() const { return Days.AnyDayChanged(); }
    // Caption of Display item 6..15 (user-defined fields).
    std::string DisplayCaption(int tag) const;

    // Commands.
    void mnuFileNewClick();
    void mnuFileSaveClick();
    void mnuFileExitClick();
    void mnuDataSortClick();
    void mnuOptionsDisplayItemClick(ui::MenuItem& sender);
    void mnuOptionsColorsClick();
    void RefreshGrid1Click();
    void AboutHoralis1Click();
    void HelpItemClick(int item);
    // The editing commands: each does nothing for a read-only user.
    void grdScheduleDblClick();
    void ScheduleAbsenceClick(ui::MenuItem& sender);
    void mnuOptionsSetDayOffShiftOneClick();
    void mnuOptionsSetDayOffShiftTwoClick();
    void mnuOptionsSetDayOffShiftBothClick();
    void mnuEditCopyClick();
    void mnuEditCutClick();
    void mnuEditPasteClick();
    void cmbTemplatesChange();
    void btnEditTemplateClick();
    void FillTemplateCombo();
    // The clipboard commands behind Copy, Cut and Paste (the read-only gate is the callers').
    void grdScheduleClipboardCopy();
    void grdScheduleClipboardCut();
    void grdScheduleClipboardPaste();

    // The employee of a grid row (from the sort engine), "" outside the employees' rows.
    std::string EmployeeOfRow(int row) const;
    // The day of a cell: the employee of its row on the date of its column; null when the set has none.
    TSchedule* DayAt(int row, int col) const;
    TSchedule* ActiveDay() const;
    // True when every cell of the box is selected.
    bool IsSelectionBlock(const TCellBox& box) const;

    // Grid events.
    void grdScheduleGetCellData(int row, int col, std::any& data);
    void grdDateHeaderOwnerDraw(ui::TableGrid& grid, ui::Canvas& canvas, const QRect& rect, int row, int col,
                                const ui::CellAttributes& attributes, const std::any& data, bool& done);
    void grdEmployeeHeadersOwnerDraw(ui::TableGrid& grid, ui::Canvas& canvas, const QRect& rect, int row, int col,
                                     const ui::CellAttributes& attributes, const std::any& data, bool& done);
    void grdSchDisplayOwnerDraw(ui::TableGrid& grid, ui::Canvas& canvas, const QRect& rect, int row, int col,
                                const ui::CellAttributes& attributes, const std::any& data, bool& done);

protected:
    void FormCreate() override;
    void FormCloseQuery(bool& canClose) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildAbsenceItems();
    void ReadUserDefinedCaptions();
    void ApplyColumnVisibility();
    // Whether an editing command may run.
    bool EditingAllowed() const { return !ReadOnlyUser; }
    // The Yes/No/Cancel question before changes are dropped; false when the user chose Cancel.
    bool SaveChangesBeforeLeaving();
    void FitCell(int row, int col, int lines);
    void DrawShiftCell(ui::Canvas& canvas, const QRect& rect, int colWidth, const TShiftRecord& shift);
    // The block operations, once for every selected rectangle: its columns from left to right, each
    // column from top to bottom.
    void ForEachSelectedCell(const std::function<void(int row, int col)>& action) const;
    void CopySelectionBlock(const ui::CellRange& range);
    void ClearSelectionBlock();
    void ApplyEntryToBlock(const TPayCodeEntry& entry);
    void PasteIntoBlock(const ui::CellRange& range, const TSchedule& source);
    // Copies every selected rectangle into the clipboard set and ClipBlock; when they are not one full
    // rectangle, empties the set, shows the multiple-selection message and answers false.
    bool CollectSelectionBlock();
    void DeleteShiftsCommand(TShiftsToDelete which);

    std::unique_ptr<ui::MainMenu> mainMenu_;
    std::unique_ptr<ui::PopupMenu> popupMenu_;
    std::array<bool, kDescriptiveColumns> hidden_{};
    std::array<ui::MenuItem*, kDescriptiveColumns> displayItems_{};
    std::array<std::string, kDescriptiveColumns> displayCaptions_;
    bool creating_ = false;
};

inline constexpr const char* kMultipleSelectionsText =
    "The command you have attempted will not work with multiple selections\n\rSelect a continuous block.";

inline constexpr const char* kSaveChangesQuestion =
    "Schedules have been modified. Do you wish to save changes before exiting?";

}  // namespace schedule
