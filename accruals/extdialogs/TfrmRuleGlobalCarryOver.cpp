/*
 * Configures the shared feature list window for global carry-over rows of type 2, with their
 * captions and four columns. It opens the add or edit dialog when asked.
 */
#include "accruals/extdialogs/TfrmRuleGlobalCarryOver.h"

#include "accruals/extdialogs/TfrmAddRuleGlobalCarryOver.h"
#include "accruals/extdialogs/TfrmEditRuleGlobalCarryOver.h"

namespace accruals {

TfrmRuleGlobalCarryOver::TfrmRuleGlobalCarryOver(TAccrualDataModule& dataModule, AccrualFrame& frame, QWidget* owner)
    : FeatureListWindow(
          dataModule, frame, owner,
          {"TfrmRuleGlobalCarryOver", "Rule Global Carry Over information", "Global Carry Over Definition",
           "&Add Global Carry Over Rule", "&Edit Global Carry Over Rule", "&Delete Global Carry Over Rule"},
          2,
          {{"NEWStrFeature1", "Rule Identificator", 130},
           {"NEWStrFeature2", "Type Of Carry Over", 120},
           {"NEWStrFeature3", "Date", 60},
           {"NEWFltFeature1", "Value", 70}},
          5) {}

// Each dialog gets the window itself, through which it reaches the data module and the current
// row.
void TfrmRuleGlobalCarryOver::ShowAddDialog() { ui::Create<TfrmAddRuleGlobalCarryOver>(*this)->ShowModal(); }

void TfrmRuleGlobalCarryOver::ShowEditDialog() { ui::Create<TfrmEditRuleGlobalCarryOver>(*this)->ShowModal(); }

}  // namespace accruals
