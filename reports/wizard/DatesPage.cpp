#include "reports/wizard/DatesPage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/rtl/Clock.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/SpinEdit.h"
#include "reports/core/DataModule.h"
#include "reports/core/DateIntervalRules.h"
#include "reports/core/ListChooserRules.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/PageTitle.h"

namespace reports {
namespace {

const char* const kRanges[] = {"Current Pay Period", "Previous Pay Period", "Today", "Yesterday", "Current Week",
                               "Last Week",          "Custom Date Range"};
const char* const kUnits[] = {"Day(s)", "Week(s)", "Month(s)"};

}  // namespace

TDatesPage::TDatesPage(TDlgEditProp& dialog, QWidget& content) : QWidget(&content), dialog_(dialog) {
    setObjectName("PageDates");
    LabelTitle = NewPageTitle("Calculation Dates Interval: ", this);
    LabelDateRange = new QLabel("Date Range:", this);
    ComboBoxDateRange = new ui::ComboBox(this);
    ComboBoxDateRange->setObjectName("ComboBoxDateRange");
    for (const char* range : kRanges) ComboBoxDateRange->AddItem(range);
    LabelPayClass = new QLabel("Pay Class Code:", this);
    ComboBoxPayClass = new ui::ComboBox(this);
    ComboBoxPayClass->setObjectName("ComboBoxPayClass");
    ComboBoxPayClass->setMinimumWidth(220);

    GroupBoxInterval = new QGroupBox(" Date Interval: ", this);
    GroupBoxInterval->setObjectName("GroupBoxInterval");
    LabelStartingOn = new QLabel("Starting on", GroupBoxInterval);
    DateEditStart = new ui::DateTimePicker(ui::DateTimeKind::Date, GroupBoxInterval);
    DateEditStart->setObjectName("DateEditStart");
    RadioButtonUntil = new QRadioButton("Until:", GroupBoxInterval);
    RadioButtonUntil->setObjectName("RadioButtonUntil");
    RadioButtonUntil->setChecked(true);
    DateEditUntil = new ui::DateTimePicker(ui::DateTimeKind::Date, GroupBoxInterval);
    DateEditUntil->setObjectName("DateEditUntil");
    RadioButtonForward = new QRadioButton("Forward:", GroupBoxInterval);
    RadioButtonForward->setObjectName("RadioButtonForward");
    RadioButtonBackward = new QRadioButton("Backward:", GroupBoxInterval);
    RadioButtonBackward->setObjectName("RadioButtonBackward");
    auto* radios = new QButtonGroup(GroupBoxInterval);
    for (QRadioButton* radio : {RadioButtonUntil, RadioButtonForward, RadioButtonBackward}) radios->addButton(radio);
    ComboBoxUnit = new ui::ComboBox(GroupBoxInterval);
    ComboBoxUnit->setObjectName("ComboBoxUnit");
    for (const char* unit : kUnits) ComboBoxUnit->AddItem(unit);
    SpinEditQuantity = new ui::SpinEdit(GroupBoxInterval);
    SpinEditQuantity->setObjectName("SpinEditQuantity");
    SpinEditQuantity->SetMaxValue(366);
    ShowStep(false);

    auto* group = new QGridLayout(GroupBoxInterval);
    group->addWidget(LabelStartingOn, 0, 0);
    group->addWidget(DateEditStart, 0, 1);
    group->addWidget(RadioButtonUntil, 1, 0);
    group->addWidget(DateEditUntil, 1, 1);
    group->addWidget(RadioButtonForward, 2, 0);
    group->addWidget(ComboBoxUnit, 2, 1, 2, 1);
    group->addWidget(RadioButtonBackward, 3, 0);
    group->addWidget(SpinEditQuantity, 2, 2, 2, 1);
    group->setColumnStretch(3, 1);

    auto* choices = new QGridLayout;
    choices->addWidget(LabelDateRange, 0, 0);
    choices->addWidget(ComboBoxDateRange, 0, 1);
    choices->addWidget(LabelPayClass, 1, 0);
    choices->addWidget(ComboBoxPayClass, 1, 1);
    choices->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTitle);
    layout->addSpacing(8);
    layout->addLayout(choices);
    layout->addWidget(GroupBoxInterval);
    layout->addStretch();
    auto* outer = new QVBoxLayout(&content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);

    ComboBoxDateRange->OnChange = [this] { ComboBoxDateRangeChange(); };
    ComboBoxPayClass->OnChange = [this] { ComboBoxPayClassChange(); };
    DateEditStart->OnChange = [this] { DateEditStartChange(); };
    DateEditUntil->OnChange = [this] { DateEditUntilChange(); };
    // The calendar refuses a start after the end and an end before the start.
    DateEditStart->OnCheckDate = [this](rtl::TDateTime value, bool& accept) {
        accept = static_cast<int>(value) <= static_cast<int>(DateEditUntil->Date());
    };
    DateEditUntil->OnCheckDate = [this](rtl::TDateTime value, bool& accept) {
        accept = static_cast<int>(value) >= static_cast<int>(DateEditStart->Date());
    };
    ui::Connect(RadioButtonUntil, &QRadioButton::clicked, this, [this] { RadioButtonUntilClick(); });
    ui::Connect(RadioButtonForward, &QRadioButton::clicked, this, [this] { RadioButtonStepClick(); });
    ui::Connect(RadioButtonBackward, &QRadioButton::clicked, this, [this] { RadioButtonStepClick(); });
    ComboBoxUnit->OnChange = [this] { ComboBoxUnitChange(); };
    SpinEditQuantity->OnChange = [this] {
        if (!byCode_) SpinEditQuantityChange();
    };
}

TEditPropModel& TDatesPage::Model() { return dialog_.Model(); }

void TDatesPage::FillPayClasses() {
    TProfileData& data = Model().data;
    db::TtbTable& classes = dialog_.DataModule().tbTablePAY_CLASS;
    ComboBoxPayClass->Clear();
    for (classes.First(); !classes.Eof(); classes.Next()) {
        const std::string code = rtl::Trim(classes.FieldByName("PayClass")->AsString());
        const std::string text = code + " - " + rtl::Trim(classes.FieldByName("PayDescrip")->AsString());
        const int index = ComboBoxPayClass->AddItem(QString::fromStdString(text));
        if ((data.intervalType == itCurrentPayPeriod || data.intervalType == itPreviousPayPeriod) &&
            code == rtl::Trim(data.payClass))
            ComboBoxPayClass->SetItemIndex(index);
    }
}

void TDatesPage::ShowInterval() {
    ComboBoxDateRange->SetItemIndex(Model().data.intervalType);
    ComboBoxDateRangeChange();
}

void TDatesPage::ComboBoxDateRangeChange() {
    TProfileData& data = Model().data;
    const int type = ComboBoxDateRange->ItemIndex();
    LabelPayClass->hide();
    ComboBoxPayClass->hide();
    GroupBoxInterval->hide();
    if (type == itCurrentPayPeriod || type == itPreviousPayPeriod) {
        LabelPayClass->show();
        LabelPayClass->setEnabled(true);
        ComboBoxPayClass->show();
        ComboBoxPayClass->setEnabled(true);
        ComboBoxPayClass->SetItemIndex(ComboBoxPayClass->Count() > 0 ? 0 : -1);
        const QString code = QString::fromStdString(data.payClass);
        for (int i = ComboBoxPayClass->Count() - 1; i >= 0; --i) {
            if (ComboBoxPayClass->Items(i).startsWith(code)) {
                ComboBoxPayClass->SetItemIndex(i);
                break;
            }
        }
        data.intervalType = type;
        ComboBoxPayClassChange();
        return;
    }
    data.intervalType = type;
    data.payClass.clear();
    const rtl::TDateTime today = rtl::Date();
    if (type == itToday || type == itYesterday) {
        FixedIntervalDates(type, today, data.firstDate, data.lastDate);
        LabelTitle->setText(QString::fromStdString(IntervalTitle(data.firstDate)));
    } else if (type == itCurrentWeek || type == itLastWeek) {
        FixedIntervalDates(type, today, data.firstDate, data.lastDate);
        LabelTitle->setText(QString::fromStdString(IntervalTitle(data.firstDate, data.lastDate)));
    } else if (type == itCustom) {
        if (static_cast<int>(data.firstDate) == static_cast<int>(data.lastDate)) {
            data.firstDate = today - 7;
            data.lastDate = today;
        }
        LabelTitle->setText(QString::fromStdString(IntervalTitle(data.firstDate, data.lastDate)));
        GroupBoxInterval->show();
        GroupBoxInterval->setEnabled(true);
        DateEditStart->SetDate(data.firstDate);
        DateEditUntil->SetDate(data.lastDate);
    }
}

void TDatesPage::ComboBoxPayClassChange() {
    TProfileData& data = Model().data;
    data.payClass = ItemCode(ComboBoxPayClass->Text().toStdString());
    db::TtbTable& classes = dialog_.DataModule().tbTablePAY_CLASS;
    // A class the table no longer holds leaves the dates as they were.
    if (LocateByField(classes, data.payClass, "PayClass"))
        Model().ComputePayPeriod(data.intervalType == itCurrentPayPeriod ? 0 : -1);
    LabelTitle->setText(QString::fromStdString(IntervalTitle(data.firstDate, data.lastDate)));
}

void TDatesPage::ShowGroupTitle() {
    const TProfileData& data = Model().data;
    LabelTitle->setText(QString::fromStdString(IntervalTitle(data.firstDate, data.lastDate, true)));
}

void TDatesPage::DateEditStartChange() {
    Model().data.firstDate = DateEditStart->Date();
    ShowGroupTitle();
}

void TDatesPage::DateEditUntilChange() {
    Model().data.lastDate = DateEditUntil->Date();
    ShowGroupTitle();
}

void TDatesPage::ShowStep(bool shown) {
    for (QWidget* control : {static_cast<QWidget*>(ComboBoxUnit), static_cast<QWidget*>(SpinEditQuantity)}) {
        control->setVisible(shown);
        control->setEnabled(shown);
    }
}

void TDatesPage::ResetQuantity(int maximum) {
    byCode_ = true;
    SpinEditQuantity->SetMaxValue(maximum);
    SpinEditQuantity->SetValue(0);
    byCode_ = false;
}

void TDatesPage::StartOnlyRange() {
    TProfileData& data = Model().data;
    data.firstDate = data.lastDate = DateEditStart->Date();
    ShowGroupTitle();
}

void TDatesPage::RadioButtonUntilClick() {
    DateEditUntil->show();
    DateEditUntil->setEnabled(true);
    ShowStep(false);
    ComboBoxUnit->SetItemIndex(suDays);
    ResetQuantity(StepMaximum(suDays));
    // The range ends at the date shown again, not at the end of a step taken meanwhile.
    Model().data.lastDate = DateEditUntil->Date();
    ShowGroupTitle();
}

void TDatesPage::RadioButtonStepClick() {
    DateEditUntil->hide();
    ShowStep(true);
    ComboBoxUnit->SetItemIndex(suDays);
    ResetQuantity(StepMaximum(suDays));
    StartOnlyRange();
}

void TDatesPage::ComboBoxUnitChange() {
    ResetQuantity(StepMaximum(ComboBoxUnit->ItemIndex()));
    StartOnlyRange();
}

void TDatesPage::SpinEditQuantityChange() {
    TProfileData& data = Model().data;
    StepDates(DateEditStart->Date(), ComboBoxUnit->ItemIndex(), SpinEditQuantity->Value(),
              RadioButtonBackward->isChecked(), data.firstDate, data.lastDate);
    ShowGroupTitle();
}

}  // namespace reports
