// TfrmReportSelect ("Report Selection"): runs one of the four accrual reports for the employees of the working
// table as the main window left it (its order and filter), over a date range that only the history report
// uses and in the chosen order. "&Run" fills the work tables and shows the report in a maximized preview
// window owned by the dialog; the dialog stays open for further runs and closes the preview when it goes.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace report {
class TCrpe;
}

namespace ui {
class ComboBox;
class DateTimePicker;
}  // namespace ui

namespace accruals {

class TAccrualDataModule;

class TfrmReportSelect : public ui::TForm {
    Q_OBJECT
public:
    // printerName: the printer chosen in the main window's "&Printer Setup" (empty: none chosen, the
    // preview's Print then asks).
    TfrmReportSelect(TAccrualDataModule& dataModule, const std::string& printerName, QWidget* owner = nullptr);
    ~TfrmReportSelect() override;

    // A new choice of report: the range and the dates follow it.
    void cbReportChange();
    // Fills the work tables and runs the report; a failure shows "Unexpected error in REPORT Module." and the
    // dialog stays open.
    void btnRunClick();
    // The sort choice: 0 employee number, 1 badge, 2 name.
    int SortChoice() const;

    report::TCrpe& Crpe1() { return *crpe_; }

    ui::ComboBox* cbReport = nullptr;  // "Report:"
    QGroupBox* gbDateRange = nullptr;  // "Date Range:"
    QLabel* lblStart = nullptr;
    QLabel* lblEnd = nullptr;
    ui::DateTimePicker* dtpStart = nullptr;
    ui::DateTimePicker* dtpEnd = nullptr;
    QGroupBox* rgSort = nullptr;
    QRadioButton* rbEmployeeNumber = nullptr;
    QRadioButton* rbBadgeId = nullptr;
    QRadioButton* rbName = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void Run();

    TAccrualDataModule& dm_;
    std::unique_ptr<report::TCrpe> crpe_;
};

}  // namespace accruals
