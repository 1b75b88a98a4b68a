// TfrmEditHoursToQualify ("Edit Hours To Qualify"): edits the list's current hours-to-qualify row.
#pragma once

#include "accruals/extdialogs/HoursToQualifyDialog.h"

namespace accruals {

class TfrmEditHoursToQualify : public HoursToQualifyDialog {
    Q_OBJECT
public:
    explicit TfrmEditHoursToQualify(FeatureListWindow& window);
    void btnSaveClick() override;

protected:
    void FormShow() override;
};

}  // namespace accruals
