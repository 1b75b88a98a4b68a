/*
 * Puts the library's pay code lists and the policy page's enabled state into the main window's
 * combo boxes and group boxes.
 */
#include "accruals/app/AcrlControlHelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <string>
#include <vector>

#include "accruals/app/TfrmAccruals.h"
#include "accruals/engine/AcrlLib.h"

namespace accruals {

void EnablePolicyOptions(TfrmAccruals& frame, bool value) {
    // A group that does not exist (null) is skipped.
    for (QGroupBox* group : {frame.gbPolicyDates, frame.rgAwardInUnits, frame.GroupBox3})
        if (group) group->setEnabled(value);
}

void FillNonWorkedPayCodes(AcrlLib& lib, QComboBox& comboBox) {
    std::vector<std::string> items;
    // The library fills a plain list, and the combo box is only appended to, so its existing items
    // stay.
    lib.FillNonWorkedPayCodes(items);
    for (const std::string& item : items) comboBox.addItem(QString::fromStdString(item));
}

void CopyComboItems(const QComboBox& source, QComboBox& dest) {
    for (int i = 0; i < source.count(); ++i) dest.addItem(source.itemText(i));
}

}  // namespace accruals
