// What the recalculation stand-in does with the calculation points that the schedule editor leaves in
// DLY_CALCPOINT: reads every row and removes it, as the suite's recalculation program does once it has
// recalculated those employee-days. No hours are computed.
#pragma once

namespace standins {

// Reads and deletes every DLY_CALCPOINT row of the database "Time & Attendance"; the number removed.
// Raises the data-access layer's exception when the table cannot be opened or a row cannot be deleted
// (the rows removed until then stay removed: each was handled on its own).
int RemoveCalculationPoints();

}  // namespace standins
