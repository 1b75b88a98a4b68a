/*
 * Builds the grid's TSchedule days for a list of employees over a date range and inserts them into
 * a TDaySet. LoadScheduleDays turns the range into whole day numbers and calls EnsureHolidaySet.
 * It then asks one TEmployeeRangeReader, per employee, for one day per date. The reader walks the
 * shift and pay-code tables from the employee's first date, collects rows in maps keyed by date,
 * and builds each day with TSchedule::FromStored. Its field pointers are bound once to the data
 * module's tables and reused for every employee.
 */
#include "schedule/grid/ScheduleLoader.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/db/TtbTable.h"
#include "schedule/Holidays.h"
#include "schedule/Schedule.h"
#include "schedule/dmSchedule.h"
#include "schedule/grid/DaySet.h"

namespace schedule {

namespace {

// Drops the time of day, so a stored value of 45000.75 gives day 45000.
int DateOf(const db::TField* field) { return static_cast<int>(std::trunc(field->AsDateTime())); }

// The stored rows of one employee over a range of dates, read in one walk of each table's primary index.
// Each employee-day gets exactly what CreateLoaded gives it, for a fraction of the lookups: the row stored
// under each shift key, every pay-code row of the date in index order, and the employee's pay class.
class TEmployeeRangeReader {
public:
    // The reader binds to dmSchedule's tables, so the data module must exist before a reader is
    // made. Field pointers are fetched once here instead of once per row.
    TEmployeeRangeReader() : shifts_(dmSchedule->tblIndvSch), advances_(dmSchedule->tblAdvSch) {
        const auto field = [](db::TtbTable& table, const char* name) { return table.FieldByName(name); };
        const char* const shiftFields[] = {
            "EmpNo",       "SchDate",   "ShiftMode",   "PeriodNo",      "CostCenter",   "Department",
            "JobClass",    "PayCode",   "ZoneDifNo",   "StdStartMode",  "StdStartTime", "StdEndMode",
            "StdEndTime",  "BreakNo",   "LunchStart1", "LunchEnd1",     "LunchStart2",  "LunchEnd2",
            "BreakStart1", "BreakEnd1", "BreakStart2", "BreakEnd2",     "BreakStart3",  "BreakEnd3",
            "BreakStart4", "BreakEnd4", "SchHour",     "LockInSchedule"};
        // s_ follows shiftFields: 0 is EmpNo, 1 SchDate, 2 ShiftMode, 3 to 7 the text fields, 8 to
        // 26 the integers ShiftOfRow copies, and 27 LockInSchedule.
        for (size_t i = 0; i < std::size(shiftFields); ++i) s_[i] = field(shifts_, shiftFields[i]);
        const char* const advanceFields[] = {"EmpNo",   "AdvDate", "PayCode", "ZoneCode",
                                             "PayHour", "PayMode", "PayDate"};
        // a_ follows advanceFields: 0 EmpNo, 1 AdvDate, 2 PayCode, 3 ZoneCode, 4 PayHour, 5
        // PayMode, 6 PayDate.
        for (size_t i = 0; i < std::size(advanceFields); ++i) a_[i] = field(advances_, advanceFields[i]);
    }

    // The days of empNo from first to last.
    std::vector<TSchedule> Read(const std::string& empNo, int first, int last) {
        std::map<std::pair<int, int>, TShiftRecord> shifts;
        if (PositionAtOrAfter(shifts_, {empNo, first, 0})) {
            // The walk stops at the first row of another employee. Rows come in key order, so the
            // first date past last also ends it.
            for (; !shifts_.Eof() && s_[0]->AsString() == empNo; shifts_.Next()) {
                const int date = DateOf(s_[1]);
                if (date > last) break;
                const int mode = s_[2]->AsInteger();
                // Only shift modes 0 and 1 feed a day, and rows dated before first are passed
                // over.
                if (date < first || (mode != 0 && mode != 1)) continue;
                // try_emplace keeps the first row met for a date and mode. The record of any later
                // row with the same pair is built and discarded.
                shifts.try_emplace({date, mode}, ShiftOfRow(empNo, date));
            }
        }
        std::map<int, std::vector<TPayCodeEntry>> entries;
        if (PositionAtOrAfter(advances_, {empNo, first})) {
            for (; !advances_.Eof() && a_[0]->AsString() == empNo; advances_.Next()) {
                const int date = DateOf(a_[1]);
                if (date > last) break;
                if (date < first) continue;
                TPayCodeEntry entry;
                entry.PayCode = a_[2]->AsString();
                entry.ZoneCode = a_[3]->AsInteger();
                entry.PayHour = a_[4]->AsInteger();
                entry.PayMode = a_[5]->AsInteger();
                entry.PayDate = a_[6]->AsDateTime();
                // Entries of one date keep index order, which is the order the day receives them.
                entries[date].push_back(entry);
            }
        }
        // The pay class is looked up once per employee and shared by all of that employee's days.
        const std::string payClass = TSchedule::LookupPayClass(empNo);
        std::vector<TSchedule> days;
        // For first 45000 and last 45006, seven days are built, one per date, whether or not any
        // rows were stored.
        days.reserve(last - first + 1);
        const auto shiftOf = [&](int date, int mode) {
            const auto found = shifts.find({date, mode});
            // A date and mode without a stored row gets TShiftRecord::Empty().
            return found == shifts.end() ? TShiftRecord::Empty() : found->second;
        };
        for (int date = first; date <= last; ++date) {
            auto dayEntries = entries.find(date);
            days.push_back(TSchedule::FromStored(
                empNo, date, payClass, shiftOf(date, 0), shiftOf(date, 1),
                dayEntries == entries.end() ? std::vector<TPayCodeEntry>() : std::move(dayEntries->second)));
        }
        return days;
    }

private:
    TShiftRecord ShiftOfRow(const std::string& empNo, int date) const {
        TShiftRecord shift;
        shift.EmpNo = empNo;
        shift.SchDate = date;
        // Reads the row under the shifts_ cursor, so it is only meaningful inside the walk in
        // Read. The date comes in already truncated.
        shift.ShiftMode = s_[2]->AsInteger();
        shift.PeriodNo = s_[3]->AsInteger();
        shift.CostCenter = s_[4]->AsString();
        shift.Department = s_[5]->AsString();
        shift.JobClass = s_[6]->AsString();
        shift.PayCode = s_[7]->AsString();
        int* const numbers[] = {&shift.ZoneDifNo,   &shift.StdStartMode, &shift.StdStartTime, &shift.StdEndMode,
                                &shift.StdEndTime,  &shift.BreakNo,      &shift.LunchStart1,  &shift.LunchEnd1,
                                &shift.LunchStart2, &shift.LunchEnd2,    &shift.BreakStart1,  &shift.BreakEnd1,
                                &shift.BreakStart2, &shift.BreakEnd2,    &shift.BreakStart3,  &shift.BreakEnd3,
                                &shift.BreakStart4, &shift.BreakEnd4,    &shift.SchHour};
        // numbers[i] pairs with s_[8 + i]: ZoneDifNo is s_[8] and SchHour is s_[26]. Both lists
        // must keep the shiftFields order.
        for (size_t i = 0; i < std::size(numbers); ++i) *numbers[i] = s_[8 + i]->AsInteger();
        shift.LockInSchedule = s_[27]->AsString();
        return shift;
    }

    db::TtbTable& shifts_;
    db::TtbTable& advances_;
    // Sized to the constructor's name lists: 28 shift fields and 7 pay-code fields.
    db::TField* s_[28] = {};
    db::TField* a_[7] = {};
};

}  // namespace

bool LoadScheduleDays(const std::vector<std::string>& employees, rtl::TDateTime startDate, rtl::TDateTime endDate,
                      TDaySet& days, const TLoadObserver& observer) {
    // Whole day numbers, so a range given with times covers each date from its start day to its
    // end day inclusive.
    const int first = static_cast<int>(std::trunc(startDate));
    const int last = static_cast<int>(std::trunc(endDate));
    EnsureHolidaySet();
    TEmployeeRangeReader reader;
    for (size_t index = 0; index < employees.size(); ++index) {
        // Checked before each employee. A cancel leaves the days already inserted in the set.
        if (observer.Cancelled && observer.Cancelled()) return false;
        const std::string& empNo = employees[index];
        // An empty employee number aborts the load with an exception. Days of earlier employees
        // stay in the set.
        if (empNo.empty()) throw EScheduleException("Invalid parameters!");
        for (TSchedule& day : reader.Read(empNo, first, last)) {
            days.Insert(std::move(day));
            if (observer.AfterDay) observer.AfterDay();
        }
        if (observer.AfterEmployee) observer.AfterEmployee(static_cast<int>(index));
    }
    // A cancel raised during the last employee's days is seen here, so the answer is false even
    // though every employee was read.
    return !(observer.Cancelled && observer.Cancelled());
}

}  // namespace schedule
