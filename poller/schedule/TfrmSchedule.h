// TfrmSchedule, "Polling/Download Schedule": the named schedules of unattended polls and downloads, each
// with its two daily times, its week days and its download options. The name list chooses a schedule; the
// name edit takes its place while one is added or edited. "&Terminals" opens the terminal assignments of
// the chosen schedule (TfrmSchedTerms). The main window's idle update enables the buttons through
// UpdateControls with the user's write permission.
#pragma once

#include <QCheckBox>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/TDataSource.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Form.h"
#include "poller/schedule/ScheduleRules.h"

class QObject;
class QPushButton;
class QRadioButton;

namespace ui {
class ComboBox;
class PictureEdit;
class TDBCheckBox;
class TDBEdit;
}  // namespace ui

namespace poller {

class TfrmSchedTerms;

// Every schedule's id and name (as stored) in name order, read through the database (name or alias).
std::vector<TScheduleNameRow> ReadScheduleRows(const std::string& databaseName);

class TfrmSchedule : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmSchedule(QWidget* owner = nullptr);
    ~TfrmSchedule() override;

    ui::ComboBox* cbxScheduleNames;
    ui::TDBEdit* edtScheduleName;
    std::array<ui::TDBCheckBox*, 7> chkDays{};  // Sunday to Saturday
    ui::PictureEdit* txtTime1;
    ui::PictureEdit* txtTime2;
    ui::TDBCheckBox* chkTime1Active;
    ui::TDBCheckBox* chkTime2Active;
    // The option boxes in the order of kScheduleOptionColumns; the last three are hidden.
    std::array<QCheckBox*, kScheduleOptionCount> chkOptions{};
    QCheckBox *chkRelaySchedule, *chkEmployees, *chkCostCenters, *chkDepartments, *chkJobClass, *chkLockinSchedule,
        *chkMessages, *chkHoursWorked, *chkBenefitTime, *chkSupervisors, *chkPayCodes, *chkUnused1, *chkUnused2,
        *chkUnused3;
    QRadioButton* radPoll;
    QRadioButton* radDownload;
    QWidget* pnlOptions;
    QPushButton *btnAdd, *btnEdit, *btnUpdate, *btnDelete, *btnTerminals, *btnCancel, *btnClose;

    db::TtbTable tblSchedule;  // BIO_AUTO_SCHEDULE by name
    db::TtbTable tblOptions;   // BIO_AUTO_SCHEDULE2 by SEQ_NO
    db::TDataSource dtsSchedule;

    // The "Schedule ID" of the first schedule, in name order from the nearest key, whose trimmed name is the
    // trimmed name; -1 for an empty name or when none is.
    int32_t FindScheduleId(const std::string& name);
    // The trimmed text of the name list.
    std::string GetScheduleName() const;
    // Enables the buttons by the table's state and the permission; passed on to the terminal assignments
    // while they are open. Done is left as it is.
    void UpdateControls(QObject* sender, bool writable, bool& done);
    TScheduleState State() const;
    int ScheduleCount() const { return scheduleCount_; }
    // The terminal assignments while they are shown.
    TfrmSchedTerms* SchedTerms() const { return frmSchedTerms_; }

    void btnAddClick();
    void btnEditClick();
    void btnUpdateClick();
    void btnDeleteClick();
    void btnCancelClick();
    void btnTerminalsClick();
    void cmbScheduleChange();
    void txtTime1Error();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;

private:
    void tblScheduleAfterScroll();
    void tblScheduleBeforePost();
    void LoadScheduleNames();
    bool SelectCurrentName();
    void LoadOptions(int32_t id);
    void SaveOptions(int32_t id);
    void DeleteOptions(int32_t id);
    // Makes the named schedule the current row (a range on the name index from that name).
    void GoToSchedule(const std::string& name);
    void CountSchedules();
    // Disables the six buttons until the next idle update.
    void EnableControls();
    void ShowNameList();

    int scheduleCount_ = 0;
    TfrmSchedTerms* frmSchedTerms_ = nullptr;
};

}  // namespace poller
