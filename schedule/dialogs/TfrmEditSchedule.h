// The edit-day dialog (form frmEditSchedule): the two shifts and the pay-code entries of one employee-day.
// It writes only into the day object it was created for, which it neither owns nor frees: the shown shift
// on OK, the shift it leaves on a switch, the entries on Add, Change and Remove. Owned by the template
// window it works in template mode: one shift, a template name, no entries.
#pragma once

#include <QWidget>

#include "platform/ui/Form.h"
#include "schedule/Schedule.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class ListView;
class PageControl;
class PictureEdit;
}  // namespace ui

namespace schedule {

class TfrmEditSchedule : public ui::TForm {
    Q_OBJECT

public:
    TfrmEditSchedule(QWidget* owner, TSchedule& day);

    // Creates the dialog for day and prepares it (lists, shift one, caption, template mode, entries).
    static ui::FormPtr<TfrmEditSchedule> CreateForDay(QWidget* owner, TSchedule& day);

    bool TemplateMode() const { return templateMode_; }
    TSchedule& Day() const { return day_; }

    QLabel* lblShift;
    ui::ComboBox* cmbShift;
    QLabel* lblTemplateName;
    QLineEdit* txtTemplateName;
    ui::PageControl* pgcSchedule;
    QWidget* tabIndividual;
    QWidget* tabBreaks;
    QWidget* tabAdvanced;
    // "Individual"
    ui::ComboBox* cmbPayCode;
    ui::ComboBox* cmbZoneCode;
    ui::PictureEdit* mskStdStartTime;
    ui::ComboBox* cmbStdStartMode;
    ui::PictureEdit* mskStdEndTime;
    ui::ComboBox* cmbStdEndMode;
    ui::ComboBox* cmbCostCenter;
    ui::ComboBox* cmbDepartment;
    ui::ComboBox* cmbJobClass;
    ui::ComboBox* cmbLockInSchedule;
    // "Breaks"
    ui::ComboBox* cmbAutoBreak;
    QGroupBox* grpFixedLunch;
    ui::PictureEdit* mskFixedLunchStart;
    ui::PictureEdit* mskFixedLunchEnd;
    QGroupBox* grpFlexLunch;
    ui::PictureEdit* mskFlexBreakStart1;
    ui::PictureEdit* mskFlexBreakEnd1;
    ui::PictureEdit* mskFixedBreakGrace;  // flex lunch grace
    QGroupBox* grpFlexBreaks;
    ui::PictureEdit* mskFlexBreakStart2;
    ui::PictureEdit* mskFlexBreakEnd2;
    ui::PictureEdit* mskFlexBreakStart3;
    ui::PictureEdit* mskFlexBreakEnd3;
    ui::PictureEdit* mskFlexBreakStart4;
    ui::PictureEdit* mskFlexBreakEnd14;
    ui::PictureEdit* mskFixedLunchGrace;  // flex break grace
    // "Advanced"
    ui::ListView* lsvAdvanced;
    QPushButton* btnAddAdvSch;
    QPushButton* btnChange;
    QPushButton* btnRemove;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void btnOkClick();
    void cmbShiftChange();
    void cmbAutoBreakChange();
    void btnAddAdvSchClick();
    void btnChangeClick();
    void btnRemoveClick();
    void FillPayCodeList();

    // The code of the selected item ("" when nothing is selected, and for the "none" items).
    static std::string SelectedCode(const ui::ComboBox& list);
    // "" selects the last item (the "none" item); otherwise the first item whose code equals code exactly,
    // or nothing.
    static void SelectCode(ui::ComboBox& list, const std::string& code);

protected:
    void FormShow() override;

private:
    void Prepare();
    void FillCodeLists();
    void ShowShift(const TShiftRecord& shift);
    // Reads the controls into shift by the OK rules; a switch keeps the record's key, shift number and
    // period, and stores an empty grace field as 0 when an auto break is chosen. Raises the run time's
    // conversion error for a half-filled time, with shift unchanged.
    void CollectShift(TShiftRecord& shift, bool switching) const;
    int ShownShiftIndex() const { return shownShift_; }

    TSchedule& day_;
    bool templateMode_ = false;
    int shownShift_ = 0;
};

inline constexpr const char* kShiftTwoRefused = "Shift two cannot be scheduled until shift one is scheduled.";
inline constexpr const char* kErrorInSchedule = "Error in schedule";
inline constexpr const char* kInvalidTemplateRecord = "Invalid Template";
inline constexpr const char* kTemplateNameMissing = "Template name must be assigned";
inline constexpr const char* kInvalidTemplate = "Invalid template";

}  // namespace schedule
