// The rows a report run writes into the work tables for the current employee's evaluated shift, the
// employee, the collected corrections and the profile's layout.
#include <algorithm>

#include "platform/db/TtbTable.h"
#include "platform/rtl/DayNumbers.h"
#include "reports/core/DataModule.h"
#include "reports/core/Report.h"
#include "reports/core/TCUtils.h"

namespace reports {
namespace {

constexpr int kPunchesPerLine = 4;
constexpr int kGroupColumns = 3;
constexpr int kLabourColumns = 6;

void SetInt(db::TtbTable& table, const std::string& field, int value) { table.FieldByName(field)->SetAsInteger(value); }
void SetText(db::TtbTable& table, const std::string& field, const std::string& value) {
    table.FieldByName(field)->SetAsString(value);
}
void SetDate(db::TtbTable& table, const std::string& field, rtl::TDateTime value) {
    table.FieldByName(field)->SetAsDateTime(value);
}

// A time of day in minutes as the rows show it.
std::string MinutesText(int minutes) { return TimeToText(MinutesToTime(minutes)); }

// The row's owner: the profile, the employee and the day.
void Begin(db::TtbTable& table, int repId, const std::string& empNo, rtl::TDateTime day) {
    table.Append();
    SetInt(table, "RepId", repId);
    SetText(table, "EmpNo", empNo);
    SetDate(table, "Date", day);
}

}  // namespace

std::string TReport::ScheduleText() const {
    const TEmployeeDaySchedule& day = *day_;
    if (!day.ScheduleFound()) return "None";
    if (day.StartTime() == day.EndTime() && day.StartTime() < 0) return "Open";
    const auto side = [&](rtl::TDateTime date) {
        return date > day.Day() ? std::string(" nxt") : date < day.Day() ? std::string(" prv") : std::string();
    };
    return MinutesText(day.StartTime()) + side(day.StartDate()) + "-" + MinutesText(day.EndTime()) +
           side(day.EndDate());
}

void TReport::WriteDailyRows() {
    db::TtbTable& daily = dm_.tbTableRPT_TIMECARD_DAILY;
    const TEmployeeDaySchedule& day = *day_;
    const int punches = day.PunchCount();
    const int lines = std::max(1, (punches + kPunchesPerLine - 1) / kPunchesPerLine);
    static const char* const kTimes[kPunchesPerLine] = {"Punch1In", "Punch2Out", "Punch3In", "Punch4Out"};
    for (int line = 1; line <= lines; ++line) {
        Begin(daily, repId_, day.EmployeeNumber(), day.Day());
        SetInt(daily, "IONo", line);
        for (int slot = 0; slot < kPunchesPerLine; ++slot) {
            const int n = (line - 1) * kPunchesPerLine + slot + 1;
            if (n > punches) break;
            SetText(daily, kTimes[slot], TimeToText(day.PunchTime(n)));
            SetInt(daily, "Punch" + std::to_string(slot + 1) + "Ed", day.PunchEdited(n) ? 1 : 0);
        }
        if (line == 1) {
            SetText(daily, "Schedule", ScheduleText());
            const bool exceptions = HasSection(rsException);
            for (int i = 1; i <= kExceptionCount; ++i)
                SetInt(daily, "E" + std::to_string(i), exceptions && day.IsException(i) ? 1 : 0);
            SetInt(daily, "Hours", ShowsHours() ? day.TotalHours() : 0);
            daily.FieldByName("Dollars")->SetAsFloat(ShowsDollars() ? day.TotalWages() : 0);
        }
        daily.Post();
    }
}

void TReport::WriteLabourRows() {
    db::TtbTable& labour = dm_.tbTableRPT_TIMECARD_LD;
    const TEmployeeDaySchedule& day = *day_;
    for (int i = 0; i < day.HoursCount(); ++i) {
        const THoursInfo& hours = day.Hours(i);
        Begin(labour, repId_, day.EmployeeNumber(), day.Day());
        SetText(labour, "CstCenter", hours.costCenter);
        SetText(labour, "DptNo", hours.department);
        SetText(labour, "JobClass", hours.jobClass);
        SetText(labour, "PayCode", hours.payCode);
        SetInt(labour, "ZoneCode", hours.zone);
        SetInt(labour, "Hours", ShowsHours() ? hours.hours : 0);
        labour.FieldByName("Dollars")->SetAsFloat(ShowsDollars() ? hours.wage : 0);
        labour.Post();
    }
}

void TReport::WriteReasonRows() {
    db::TtbTable& rows = dm_.tbTableRPT_TIMECARD_REASON;
    const TEmployeeDaySchedule& day = *day_;
    for (int i = 0; i < day.ReasonCount(); ++i) {
        const TReasonsInfo& reason = day.Reason(i);
        Begin(rows, repId_, day.EmployeeNumber(), day.Day());
        SetInt(rows, "Category", reason.kind);
        // An addition whose values the totals format hides still shows that there was one.
        const bool shown = reason.kind == rkPunchReason || (reason.kind == rkHoursAddition && ShowsHours()) ||
                           (reason.kind == rkDollarAddition && ShowsDollars());
        if (shown) {
            SetInt(rows, "Time", reason.kind == rkHoursAddition ? reason.hours : 0);
            rows.FieldByName("Dollars")->SetAsFloat(reason.kind == rkDollarAddition ? reason.dollars : 0);
            SetText(rows, "Info",
                    reason.kind == rkHoursAddition ? "Pay code: " + reason.detail
                    : reason.kind == rkPunchReason ? reason.detail
                                                   : std::string());
            SetText(rows, "Reason", reason.reason);
        }
        rows.Post();
    }
}

void TReport::WriteEmployeeRow() {
    db::TtbTable& employees = dm_.tbTableRPT_TIMECARD_EMPL;
    employees.Append();
    SetInt(employees, "RepId", repId_);
    SetText(employees, "EmpNo", day_->EmployeeNumber());
    employees.Post();
}

void TReport::WriteAuditRows() {
    db::TtbTable& rows = dm_.tbTableRPT_TIMECARD_AUDIT;
    for (const TAuditInfo& audit : audit_) {
        rows.Append();
        SetInt(rows, "RepId", repId_);
        SetDate(rows, "EditDate", audit.editDate);
        SetText(rows, "EditTime", MinutesText(audit.editTime));
        SetText(rows, "EditorId", audit.userId);
        SetText(rows, "EmpNo", day_->EmployeeNumber());
        SetDate(rows, "TargetDate", audit.targetDate);
        SetInt(rows, "Category", audit.category);
        SetInt(rows, "DataCode", audit.dataCode);
        SetText(rows, "Before", audit.before);
        SetText(rows, "After", audit.after);
        rows.Post();
    }
}

void TReport::WriteConfigRow() {
    db::TtbTable& config = dm_.tbTableRPT_TIMECARD_CONFIG;
    config.Append();
    SetInt(config, "RepId", repId_);
    for (int code = 1; code < kReportFieldCount; ++code) {
        const bool chosen =
            std::find(reportFieldCodes_.begin(), reportFieldCodes_.end(), code) != reportFieldCodes_.end();
        SetInt(config, FieldColumnName(code), chosen ? 1 : 0);
    }
    for (int n = 1; n <= kGroupColumns; ++n) {
        const std::string index = std::to_string(n);
        const TSortField* field = n <= static_cast<int>(sortFields_.size()) ? &sortFields_[n - 1] : nullptr;
        SetInt(config, "Group" + index, field ? FieldCodeOfName(field->name) : -1);
        SetInt(config, "TotalGroup" + index, field && field->totals ? 1 : 0);
        SetInt(config, "PageBreak" + index, field && field->pageBreak ? 1 : 0);
    }
    if (HasSection(rsLabourDistr) && !labourFields_.empty())
        for (int n = 1; n <= kLabourColumns; ++n)
            SetInt(config, "LDField" + std::to_string(n),
                   n <= static_cast<int>(labourFields_.size()) ? labourFields_[n - 1].code : -1);
    SetInt(config, "SectPunches", HasSection(rsPunches) ? 1 : 0);
    SetInt(config, "SectSignature", HasSection(rsSignature) ? 1 : 0);
    SetInt(config, "SectAudit", HasSection(rsAudit) ? 1 : 0);
    SetInt(config, "SectLabourDistr", HasSection(rsLabourDistr) ? 1 : 0);
    SetInt(config, "SectException", HasSection(rsException) ? 1 : 0);
    SetInt(config, "SectReasons", HasSection(rsReasons) ? 1 : 0);
    SetInt(config, "ShowDollars", ShowsDollars() ? 1 : 0);
    SetInt(config, "ShowHours", ShowsHours() ? 1 : 0);
    SetDate(config, "FirstDate", firstDate_);
    SetDate(config, "LastDate", lastDate_);
    config.Post();
}

}  // namespace reports
