// The two layouts of a rule in the add-rule and edit-rule dialogs, data-aware controls on the data module's
// rules component: the hours-worked layout (policies of type "HoursWorked") and the time-employed layout
// ("AdvancedCalc"), which lies over the hours-worked group and covers it. The field behaviour both dialogs
// share (award rule, type of rules) is here; each dialog adds its own repeat-list rule.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;

namespace db {
class TDataSource;
class TtbTable;
}  // namespace db

namespace ui {
class ComboBox;
class PictureEdit;
class TDBComboBox;
class TDBEdit;
}  // namespace ui

namespace accruals {

class RuleFieldsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RuleFieldsPanel(db::TDataSource& rules, QWidget* parent = nullptr);

    // What the caller shows: the time-employed group over the hours-worked one for "AdvancedCalc", the
    // hours-worked group alone otherwise; the title of RULEHoursAwarded by the pay code's type of award.
    void ShowLayout(const std::string& policyType, bool hoursToAward);
    bool TimeEmployed() const { return timeEmployed_; }

    // Award rule "Date": award every, from date and award interval disabled (and cleared when the user chose
    // it), the user date enabled; anything else the other way round (the user date cleared when the user
    // chose "User Date").
    void ApplyAwardRule(bool chosen);
    // Type of rules: "No Interval" empties and disables the hours-worked award every and interval and titles
    // the hours worked "Award Every"; anything else enables them under "Hours worked". writeFields also
    // writes the emptied values into the row.
    void ApplyScriptFile(bool writeFields, bool writeAwardEvery);
    // At the start of a handler of a user's choice that writes the row: puts the rules into edit state first
    // and keeps the choice (entering edit state shows the stored row again, before the choice is written).
    void BeginChoice(ui::ComboBox& box);
    // Replaces a list's items and shows the field again.
    static void SetItems(ui::ComboBox& box, std::initializer_list<const char*> items);

    // Hours-worked layout.
    QGroupBox* gbHoursWorked = nullptr;
    QLabel* lblHoursWorked = nullptr;  // "Hours worked" or "Award Every"
    ui::TDBEdit* dbeHoursWorked = nullptr;
    ui::TDBEdit* dbeOneTimeBonus = nullptr;
    QLabel* lblHoursAwarded = nullptr;        // " Hours  to be Awarded"
    QLabel* lblPercentHoursWorked = nullptr;  // "% of Hours worked"
    ui::TDBEdit* dbeHoursAwarded = nullptr;
    QLabel* lblAwardEvery = nullptr;
    ui::TDBEdit* dbeAwardEvery = nullptr;
    QLabel* lblAwardInterval = nullptr;
    ui::TDBComboBox* dbcAwardInterval = nullptr;
    ui::TDBEdit* dbeMaxCarryOver = nullptr;
    ui::TDBEdit* dbeHoursToQualify = nullptr;
    ui::TDBEdit* dbeMaxBalance = nullptr;
    ui::TDBComboBox* dbcScriptFile = nullptr;  // "Type of Rules "

    // Time-employed layout.
    QGroupBox* gbTimeEmployed = nullptr;
    ui::TDBEdit* dbeFromTime = nullptr;
    ui::TDBComboBox* dbcFromInterval = nullptr;
    ui::TDBComboBox* dbcAwardRule = nullptr;
    ui::TDBComboBox* dbcFromDate = nullptr;
    ui::PictureEdit* mskUserDate = nullptr;  // "Date", mask "MM/DD", stored in RULEDate at Save
    ui::TDBEdit* dbeTEAwardEvery = nullptr;
    ui::TDBComboBox* dbcTEAwardInterval = nullptr;
    ui::TDBComboBox* dbcRepeat = nullptr;
    ui::TDBEdit* dbeTEOneTimeBonus = nullptr;
    QLabel* lblTEHoursAwarded = nullptr;
    QLabel* lblTEPercentHoursWorked = nullptr;
    ui::TDBEdit* dbeTEHoursAwarded = nullptr;
    ui::TDBEdit* dbeTEMaxCarryOver = nullptr;
    ui::TDBEdit* dbeTEHoursToQualify = nullptr;
    ui::TDBEdit* dbeTEMaxBalance = nullptr;

    // A double click on RULEHoursAwarded of either layout.
    std::function<void()> OnTimeEmployedHoursAwardedDblClick;
    std::function<void()> OnHoursWorkedHoursAwardedDblClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::TtbTable& Rules() const;

    db::TDataSource& rules_;
    bool timeEmployed_ = false;
};

}  // namespace accruals
