// TfrmChecksettings ("Check Accrual Settings"): the settings checker's window. It gathers which check points
// to run (twelve boxes, the list of points to check), runs them through AcrlSettingsChecker, marks each point
// done in the list as the run reaches it and shows the count of errors and warnings in a coloured status
// panel. Created by the main window for one showing.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "accruals/app/AcrlSettingsChecker.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace accruals {

class AcrlLibHost;
class TfrmAcrlLogs;

class TfrmChecksettings : public ui::TForm {
    Q_OBJECT
public:
    // host: the data module's components, the log and the recalculation commands; logs: the program's log
    // window, whose prefix the checker sets and which "View &Log" shows. Both outlive the window.
    TfrmChecksettings(AcrlLibHost& host, TfrmAcrlLogs& logs, QWidget* owner = nullptr);
    ~TfrmChecksettings() override;

    void btnCheckSettingsClick();
    void btnCheckReportClick();
    void btnCloseClick();
    // A check-point box was checked or cleared.
    void CheckPointClick(int index);
    void chkSelectAllClick();

    // The list of points to check: its items in order, and whether an item is marked done.
    std::vector<std::string> ListedItems() const;
    bool ItemDone(int index) const;
    int Errors() const { return checker_->Errors(); }
    int Warnings() const { return checker_->Warnings(); }
    SettingsVerdict LastVerdict() const { return verdict_; }

    std::array<QCheckBox*, kCheckPointCount> chkPoints{};
    QCheckBox* chkSelectAll = nullptr;
    QListWidget* OvcCheckList1 = nullptr;
    QLabel* pnlStatus = nullptr;
    QPushButton* btnCheckSettings = nullptr;
    QPushButton* btnCheckReport = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void FormCreate() override;

private:
    int ListIndexOf(const QString& item) const;
    void MarkDone(CheckPoint point);
    void UpdateStartButton();
    void ShowVerdict();

    AcrlLibHost& host_;
    TfrmAcrlLogs& logs_;
    std::unique_ptr<AcrlSettingsChecker> checker_;
    SettingsVerdict verdict_ = SettingsVerdict::Clean;
};

}  // namespace accruals
