// The main window's rules in plain code: the read-only mark of the caption, the enabling of the menus and
// buttons at each idle update, the download boxes each terminal type offers, and the rules that tie the
// Employees box to the four boxes that need employees. The window reads its controls into these inputs,
// applies the answers to its controls and shows the warning a rule asks for.
#pragma once

#include <array>
#include <string>

#include "poller/com/ComHost.h"

namespace poller {

// The polling and download options.
enum TListOption : int { loSelected = 0, loAllTerminals = 1, loAllLocations = 2 };

// The notebook's pages.
enum TPollerPage : int {
    pgPolling = 0,
    pgDownload = 1,
    pgTerminals = 2,
    pgLocations = 3,
    pgRelays = 4,
    pgAssignments = 5
};

// An option read from the settings: values outside 0..2 are taken as the nearest end.
int ClampOption(int value, int highest);

// The caption after an activation: read-only appends " (Read Only)" unless the caption already holds a "(";
// editable cuts the caption before the blank that precedes its last "(".
std::string MarkCaption(const std::string& caption, bool readOnly);

// The eleven download boxes by name, in the settings' order.
enum TDownloadBox : int {
    dbRelaySchedule,
    dbEmployees,
    dbDepartments,
    dbPayCodes,
    dbCostCenters,
    dbJobClass,
    dbSupervisors,
    dbLockinSchedule,
    dbMessages,
    dbHoursWorked,
    dbBenefitTime,
    dbCount
};
bool& Box(TDownloadBoxes& boxes, TDownloadBox box);
bool Box(const TDownloadBoxes& boxes, TDownloadBox box);

// Sets one box as the user or the program does; the change runs the box's rule: a change of Lockin
// Schedule, Messages, Hours Worked or Benefit Time ticks Employees; Employees left unticked while one of
// those four is ticked is ticked again. Answers true when the "Employees Required" warning is due. A setting
// that does not change the box runs no rule.
bool SetDownloadBox(TDownloadBoxes& boxes, TDownloadBox box, bool value);

// The boxes a terminal type offers on the Download page (the type's low 7 bits count).
TDownloadBoxes DownloadBoxesOffered(int termType);

// Whether Download may run: editable, and a selected terminal with an offered box ticked, or (types 0 and 5
// to 8) the option "All Locations".
bool DownloadEnabled(int termType, int option, bool terminalSelected, const TDownloadBoxes& ticked, bool editable);

// Whether Poll may run, by the polling option.
bool PollEnabled(int option, int selectedCount, int lineCount, bool editable);

// What the idle update reads of the window.
enum class TTableState { Closed, Browse, Edit, Insert, SetKey };
struct TIdleInput {
    bool notebookEnabled = true;
    int page = pgLocations;
    bool editable = false;
    bool locationsExist = false;
    bool locationHasTerminals = false;
    bool anyTerminal = false;
    bool relaySchedulesExist = false;
    bool relayRowEditing = false;
    // The page's table (terminals, locations or relay schedules) and, on the Relays page, the relay details.
    TTableState table = TTableState::Closed;
    TTableState detailTable = TTableState::Closed;
    bool atBeginning = true;
    bool atEnd = true;
    bool logHasLines = false;
};

// The menu commands the idle update sets. The record commands of the Assignments page are left to that page.
struct TMenuEnabling {
    bool topMenus = false;  // File, Edit, Record, Options, Help
    bool editCommands = false;
    std::array<bool, 6> pageCommands{};
    bool printLog = false;
    bool schedule = false;
    bool recNew = false, recModify = false, recSave = false, recCancel = false, recDelete = false;
    bool first = false, prior = false, next = false, last = false;
    // False when the notebook is disabled: nothing but the top menus is touched.
    bool applyRest = false;
    // False on the Assignments page: its own routine sets the record commands.
    bool applyRecord = false;
};
TMenuEnabling MenuEnabling(const TIdleInput& in);

}  // namespace poller
