// The accrual library's routines that act on the main window's controls: they take what the widget-free
// library computes and put it into combo boxes and group boxes.
#pragma once

class QComboBox;

namespace accruals {

class AcrlLib;
class TfrmAccruals;

// Enables or disables the policy page's "Policy Dates", "How to Record Accrued Credits" and
// "Paycodes Displayed in Employee Master file" groups.
void EnablePolicyOptions(TfrmAccruals& frame, bool value);

// Appends the non-worked pay codes, from the component's current row to its end, to the combo box.
void FillNonWorkedPayCodes(AcrlLib& lib, QComboBox& comboBox);

// Appends Source's items to Dest.
void CopyComboItems(const QComboBox& source, QComboBox& dest);

}  // namespace accruals
