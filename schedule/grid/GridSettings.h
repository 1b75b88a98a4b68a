// The schedule editor's own settings in VM3370.INI (Windows directory): which descriptive columns are
// hidden ([ColumnsToDisplay]), the four text colours of the day cells ([Colors], platform colour integers
// 0x00BBGGRR) and the recalculation program's command line ([Recalculation] "Program").
#pragma once

#include <array>
#include <string>

namespace schedule {

inline constexpr const char* kScheduleIni = "VM3370.INI";
inline constexpr int kDescriptiveColumns = 16;  // columns 0..15; dates from column 16 on
inline constexpr const char* kDefaultRecalculationProgram = "D:\\apps\\horalis\\VM5560.EXE";

// [ColumnsToDisplay] key of column 1..15 ("" for column 0, which is always shown).
const char* ColumnSettingKey(int column);

// Hidden state of columns 0..15: a key reading True, or missing, hides its column; column 0 is never hidden.
std::array<bool, kDescriptiveColumns> ReadHiddenColumns();
// Writes columns 1..15 as "1" (hidden) or "0".
void WriteHiddenColumns(const std::array<bool, kDescriptiveColumns>& hidden);

struct TScheduleColors {
    int RegularColor = 0;   // "Regular": shift and open-schedule cells
    int HolidayColor = 0;   // "Holiday"
    int TimeOffColor = 0;   // "Scheduled Time Off": days with pay-code entries
    int MultipleColor = 0;  // "Multiple Schedules"

    friend bool operator==(const TScheduleColors&, const TScheduleColors&) = default;
};

// Missing keys read black.
TScheduleColors ReadColors();
void WriteColors(const TScheduleColors& colors);

// [Recalculation] "Program": the command line of the outside recalculation program.
std::string ReadRecalculationProgram();

}  // namespace schedule
