/*
 * Reads and writes the schedule editor's settings in kScheduleIni: a hidden flag for each
 * descriptive column, the four day-cell colours and the recalculation command line. Each function
 * opens its own TIniFile, so the functions share no state and can be called in any order. Column
 * keys come from one table indexed by grid column number.
 */
#include "schedule/grid/GridSettings.h"

#include "platform/win/IniFile.h"

namespace schedule {

namespace {

constexpr const char* kColumnsSection = "ColumnsToDisplay";
constexpr const char* kColorsSection = "Colors";

// "CostCetner" is the key existing INI files carry.
constexpr const char* kColumnKeys[kDescriptiveColumns] = {
    "",     "ShortName", "PayClass", "CostCetner", "Department", "JobClass", "UDF1", "UDF2",
    "UDF3", "UDF4",      "UDF5",     "UDF6",       "UDF7",       "UDF8",     "UDF9", "UDF10"};

}  // namespace

// Any index outside 0..15 gets "" instead of reading past the table, for example date column 16 or
// -1.
const char* ColumnSettingKey(int column) {
    return column >= 0 && column < kDescriptiveColumns ? kColumnKeys[column] : "";
}

std::array<bool, kDescriptiveColumns> ReadHiddenColumns() {
    const win::TIniFile ini(kScheduleIni);
    std::array<bool, kDescriptiveColumns> hidden{};
    // The loop starts at 1 because column 0 has the empty key. Its flag keeps the false that the
    // value-initialised array gave it.
    for (int column = 1; column < kDescriptiveColumns; ++column)
        hidden[column] = ini.ReadBool(kColumnsSection, kColumnKeys[column], true);
    return hidden;
}

void WriteHiddenColumns(const std::array<bool, kDescriptiveColumns>& hidden) {
    win::TIniFile ini(kScheduleIni);
    // Column 0 is never written, so its entry in hidden is ignored.
    for (int column = 1; column < kDescriptiveColumns; ++column)
        ini.WriteBool(kColumnsSection, kColumnKeys[column], hidden[column]);
}

TScheduleColors ReadColors() {
    const win::TIniFile ini(kScheduleIni);
    TScheduleColors colors;
    colors.RegularColor = ini.ReadInteger(kColorsSection, "Regular", 0);
    colors.HolidayColor = ini.ReadInteger(kColorsSection, "Holiday", 0);
    colors.TimeOffColor = ini.ReadInteger(kColorsSection, "Scheduled Time Off", 0);
    colors.MultipleColor = ini.ReadInteger(kColorsSection, "Multiple Schedules", 0);
    return colors;
}

void WriteColors(const TScheduleColors& colors) {
    win::TIniFile ini(kScheduleIni);
    ini.WriteInteger(kColorsSection, "Regular", colors.RegularColor);
    ini.WriteInteger(kColorsSection, "Holiday", colors.HolidayColor);
    ini.WriteInteger(kColorsSection, "Scheduled Time Off", colors.TimeOffColor);
    ini.WriteInteger(kColorsSection, "Multiple Schedules", colors.MultipleColor);
}

std::string ReadRecalculationProgram() {
    // When the section or key is missing, the result is kDefaultRecalculationProgram.
    return win::TIniFile(kScheduleIni).ReadString("Recalculation", "Program", kDefaultRecalculationProgram);
}

}  // namespace schedule
