// TfrmAcrlHoursToQualify ("Apply Hours to Qualify"): the hours a pay code's rules require before they award
// (extension rows of type 3): one value for every rule (the "ALL" row, kept from the window itself with
// "Applied for All Rules " ticked) or one per rule (kept in the list with TfrmAddHoursToQualify and
// TfrmEditHoursToQualify). Switching between the two offers to remove the rows of the other way.
#pragma once

#include "accruals/extdialogs/FeatureListWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace accruals {

class TfrmAcrlHoursToQualify : public FeatureListWindow {
    Q_OBJECT
public:
    TfrmAcrlHoursToQualify(TAccrualDataModule& dataModule, AccrualFrame& frame, QWidget* owner = nullptr);

    void chkTypeClick();
    void btnSaveClick();

    QCheckBox* chkType = nullptr;
    QLabel* lblValue = nullptr;
    QLineEdit* edtHoursToCompute = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormActivate() override;
    void ShowAddDialog() override;
    void ShowEditDialog() override;

private:
    // Enables the "ALL" value or the list, by the box.
    void EnableByType();

    bool askingToRemove_ = false;
};

}  // namespace accruals
