// TfrmAddHoursToQualify ("Add Applied Hours to Qualify "): adds the hours to qualify of one rule.
#pragma once

#include "accruals/extdialogs/HoursToQualifyDialog.h"

namespace accruals {

class TfrmAddHoursToQualify : public HoursToQualifyDialog {
    Q_OBJECT
public:
    explicit TfrmAddHoursToQualify(FeatureListWindow& window);
    void btnSaveClick() override;

protected:
    void FormShow() override { FillRules(); }
};

}  // namespace accruals
