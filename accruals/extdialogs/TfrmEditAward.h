// TfrmEditAward ("Edit Award"): edits the award entry that the award window marked for editing. Save
// writes the fields without checks; whenever the dialog closes the entry's mark is replaced (AwardEditMark.h).
#pragma once

#include "accruals/extdialogs/AwardEntryDialog.h"

namespace accruals {

class TfrmEditAward : public AwardEntryDialog {
    Q_OBJECT
public:
    explicit TfrmEditAward(TfrmAcrlAward& window);

    void btnSaveClick() override;

protected:
    void FormActivate() override;
    void FormClose(ui::TCloseAction& action) override;
};

}  // namespace accruals
