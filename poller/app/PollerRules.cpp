/*
 * Computes the main window's answers from plain inputs: the caption mark, option clamping, the
 * download boxes each terminal type offers, the rule that keeps Employees ticked, and the menu
 * state of each idle update. Box maps a TDownloadBox value to its bool field, so loops over 0 to
 * dbCount-1 can read or set any box by number. SetDownloadBox and DownloadEnabled both go through
 * it. MenuEnabling fills one TMenuEnabling from a TIdleInput and uses RecordCommands for the three
 * table pages.
 */
#include "poller/app/PollerRules.h"

#include <algorithm>

namespace poller {

// Values outside 0 to highest snap to the nearest end: with highest 2, a value of 5 gives 2 and -1
// gives 0.
int ClampOption(int value, int highest) { return std::clamp(value, 0, highest); }

std::string MarkCaption(const std::string& caption, bool readOnly) {
    const std::string::size_type paren = caption.rfind('(');
    if (readOnly) {
        if (paren == std::string::npos) return caption + " (Read Only)";
        return caption;
    }
    // When editable, "Poller (Read Only)" loses its last "(" part and the blank before it,
    // becoming "Poller"; a caption with no "(" comes back whole.
    if (paren == std::string::npos) return caption;
    // Cut before the blank that precedes the mark (a caption with no blank before it loses just the mark).
    std::string::size_type cut = paren;
    if (cut > 0 && caption[cut - 1] == ' ') --cut;
    return caption.substr(0, cut);
}

bool& Box(TDownloadBoxes& b, TDownloadBox box) {
    switch (box) {
        case dbRelaySchedule:
            return b.RelaySchedule;
        case dbEmployees:
            return b.Employees;
        case dbDepartments:
            return b.Departments;
        case dbPayCodes:
            return b.PayCodes;
        case dbCostCenters:
            return b.CostCenters;
        case dbJobClass:
            return b.JobClass;
        case dbSupervisors:
            return b.Supervisors;
        case dbLockinSchedule:
            return b.LockinSchedule;
        case dbMessages:
            return b.Messages;
        case dbHoursWorked:
            return b.HoursWorked;
        case dbBenefitTime:
            return b.BenefitTime;
        case dbCount:
            break;
    }
    // Reached only for dbCount, which names no box; it answers the Relay Schedule field.
    return b.RelaySchedule;
}

bool Box(const TDownloadBoxes& b, TDownloadBox box) { return Box(const_cast<TDownloadBoxes&>(b), box); }

namespace {
bool NeedsEmployees(const TDownloadBoxes& b) {
    return b.LockinSchedule || b.Messages || b.HoursWorked || b.BenefitTime;
}
}  // namespace

bool SetDownloadBox(TDownloadBoxes& boxes, TDownloadBox box, bool value) {
    bool& target = Box(boxes, box);
    // An unchanged box runs no rule, so setting a box to the value it already holds never asks for
    // the warning.
    if (target == value) return false;
    target = value;
    switch (box) {
        // Any change to these four, ticking or unticking, sets Employees directly and asks for no
        // warning.
        case dbLockinSchedule:
        case dbMessages:
        case dbHoursWorked:
        case dbBenefitTime:
            // Ticking Employees is itself a change; its rule then finds it ticked and says nothing.
            boxes.Employees = true;
            return false;
        case dbEmployees:
            // Unticking Employees while Lockin Schedule, Messages, Hours Worked or Benefit Time is
            // ticked puts the tick back and asks for the warning. Unticking it with none of those
            // ticked, or ticking it, stands.
            if (!boxes.Employees && NeedsEmployees(boxes)) {
                boxes.Employees = true;
                return true;
            }
            return false;
        default:
            return false;
    }
}

TDownloadBoxes DownloadBoxesOffered(int termType) {
    TDownloadBoxes o;
    // Only the low 7 bits count, so 0x87 reads as type 7. Type 1, and any number outside these
    // cases, offers no box.
    switch (termType & 0x7F) {
        case 0:
        case 6:
        case 8:
            o.RelaySchedule = o.Employees = o.LockinSchedule = true;
            break;
        case 5:
            o.Employees = true;
            break;
        case 7:
            o.RelaySchedule = o.Employees = o.CostCenters = o.Departments = o.JobClass = o.LockinSchedule = o.Messages =
                o.HoursWorked = o.BenefitTime = true;
            break;
        case 2:
        case 3:
            o.RelaySchedule = o.Employees = o.Departments = true;
            break;
        case 4:
            o.RelaySchedule = o.Employees = o.CostCenters = o.Departments = o.JobClass = o.PayCodes = o.Supervisors =
                o.LockinSchedule = true;
            break;
        default:
            break;
    }
    return o;
}

bool DownloadEnabled(int termType, int option, bool terminalSelected, const TDownloadBoxes& ticked, bool editable) {
    if (!editable) return false;
    const int type = termType & 0x7F;
    const TDownloadBoxes offered = DownloadBoxesOffered(type);
    bool anyOfferedTicked = false;
    // A box counts only if the type offers it and it is ticked. On type 2, a ticked Messages box,
    // which type 2 does not offer, does not enable Download.
    for (int i = 0; i < dbCount; ++i) {
        const auto box = static_cast<TDownloadBox>(i);
        if (Box(offered, box) && Box(ticked, box)) anyOfferedTicked = true;
    }
    const bool byTerminal = terminalSelected && anyOfferedTicked;
    switch (type) {
        case 0:
        case 5:
        case 6:
        case 7:
        case 8:
            // Hand-reader types may also run for all locations without a selected terminal. Types
            // 2 to 4 always need a selected terminal with an offered box ticked.
            return byTerminal || option == loAllLocations;
        case 2:
        case 3:
        case 4:
            return byTerminal;
        default:
            return false;
    }
}

bool PollEnabled(int option, int selectedCount, int lineCount, bool editable) {
    if (!editable) return false;
    // loSelected needs at least one selected line and loAllTerminals at least one line.
    // loAllLocations, and any other value, is allowed whenever the page is editable.
    switch (option) {
        case loSelected:
            return selectedCount > 0;
        case loAllTerminals:
            return lineCount > 0;
        default:
            return true;
    }
}

namespace {
bool Editing(TTableState s) { return s == TTableState::Edit || s == TTableState::Insert; }

// The record commands of a table page: browsing offers New (when `canNew`) and Modify and Delete (when
// `canModify`); editing offers Save and Cancel; a closed table or key entry offers nothing.
void RecordCommands(TMenuEnabling& m, TTableState state, bool canNew, bool canModify) {
    // All five are cleared first, so a Closed or SetKey state leaves every record command off.
    m.recNew = m.recModify = m.recSave = m.recCancel = m.recDelete = false;
    if (state == TTableState::Browse) {
        m.recNew = canNew;
        m.recModify = m.recDelete = canModify;
    } else if (Editing(state)) {
        m.recSave = m.recCancel = true;
    }
}
}  // namespace

TMenuEnabling MenuEnabling(const TIdleInput& in) {
    TMenuEnabling m;
    // With the notebook disabled every answer stays false, applyRest included.
    if (!in.notebookEnabled) return m;
    m.applyRest = true;
    m.applyRecord = true;
    m.topMenus = true;
    m.editCommands = false;
    // Every page command starts on, and the current page's own command is then turned off; a page
    // number outside 0 to 5 leaves all six on.
    m.pageCommands.fill(true);
    m.printLog = in.logHasLines;
    bool readsTable = false;
    switch (in.page) {
        case pgPolling:
        case pgDownload:
            m.pageCommands[in.page] = false;
            break;
        case pgTerminals:
            m.pageCommands[pgTerminals] = false;
            RecordCommands(m, in.table, in.locationsExist && in.editable, in.locationHasTerminals && in.editable);
            readsTable = true;
            break;
        case pgLocations:
            m.pageCommands[pgLocations] = false;
            RecordCommands(m, in.table, in.editable, in.locationsExist && in.editable);
            readsTable = true;
            break;
        case pgRelays:
            m.pageCommands[pgRelays] = false;
            // While a relay row is edited, all the schedule record commands go off whatever the
            // schedule table's state.
            if (in.relayRowEditing)
                RecordCommands(m, TTableState::Closed, false, false);
            else
                RecordCommands(m, in.table, in.editable, in.relaySchedulesExist && in.editable);
            readsTable = true;
            break;
        case pgAssignments:
            m.pageCommands[pgAssignments] = false;
            m.applyRecord = false;
            break;
        default:
            break;
    }
    if (readsTable) {
        // On the Relays page an edited detail row also stops navigation. The four navigation
        // commands stay off on pages that read no table.
        const bool editing = Editing(in.table) || (in.page == pgRelays && Editing(in.detailTable));
        m.first = m.prior = !in.atBeginning && !editing;
        m.next = m.last = !in.atEnd && !editing;
    }
    // Schedule depends only on locations and a terminal existing, on every page.
    m.schedule = in.locationsExist && in.anyTerminal;
    return m;
}

}  // namespace poller
