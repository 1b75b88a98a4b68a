/*
 * Holds the restore dialog's six groups of tables as one static table, together with the pure
 * functions built on it. These turn check states into base names, find zip entries that no row
 * covers, show "&&" in descriptions as "&", and split a zip's path. The table is built once on
 * first use and shared by every caller. BuildRestoreList indexes the groups and rows by position,
 * so the order here must match the order of the dialog's pages and check lists.
 * TablesOutsideGroups only compares names.
 */
#include "dbtools/vm7740/RestoreGroups.h"

#include "platform/win/FindFile.h"
#include "platform/win/Paths.h"

namespace vm7740 {

const std::vector<TRestoreGroup>& RestoreGroups() {
    // A function-local static is built on the first call, thread-safely, and the returned
    // reference stays valid until the program ends. Most rows hold base names without extension,
    // but "vmpoll.bak" and "commmsg.log" are whole names; "vmpoll.bak" is the file LiveFiles.h
    // places under the share-deny hold.
    static const std::vector<TRestoreGroup> groups = {
        {"Employee Information",
         "EmployeeInfo",
         "Employee information (Benefit Time, Validations, Clocks assignment, User defined fields, etc...)",
         "Employee Information Tables",
         {
             {"Employee Master", "Basic employee information", "f_empmst"},
             {"Cost Center", "Cost Center information", "f_cstctr"},
             {"Department", "Department information", "f_depart"},
             {"Job Class", "Job Class information", "f_jobcls"},
             {"Employee Rate", "Rates paid to employees", "f_emprt"},
             {"Employee Salary Rate", "Salaries paid to employees ", "f_selrte"},
             // The file the archive packs, so that a restore and an archive name the same table.
             {"Employee Validation", "Validations assigned to employees ", "empvalid"},
             {"QRV Employee Assign", "Terminals assigned to employees", "empasign"},
             {"Terminal Validation", "Terminal validations", "empterm"},
             {"User Defined Fields", "User defined field values ", "custflds"},
             {"User Defined Names", "User defined field names ", "usrnames"},
             {"User Defined Combo Entries", "User defined combo field values", "udfentry"},
         }},
        {"Punch Data",
         "PunchData",
         "All punch and hour information that is accumulated by Horalis.",
         "Punch Data",
         {
             {"Daily Add", "Daily Add", "f_dadd"},
             {"Daily Calcpoint", "Daily Calc Point file", "f_dclpnt"},
             {"Daily Flag", "Daily Flag", "f_dflag"},
             {"Daily Hour", "Daily Hour ", "f_dhour"},
             {"Daily Punch", "Daily Punch ", "f_dpunch"},
             {"Clock Undefined", "Clock Undefined ", "f_clkudf"},
             {"Audit Trail", "Audit Trail", "f_audit"},
             {"Clock Poll", "Clock Poll", "f_clkpol"},
         }},
        {"Terminal Settings",
         "TerminalSettings",
         "All communication options and settings.",
         "Terminal Settings",
         {
             {"QRV Communication Port", "COM Port settings for QRV terminals", "qrvport"},
             {"QRV Modem String", "Modem configuration strings", "modemstr"},
             {"QRV Poll Schedule", "Polling/Downloading schedule used by Auto Process", "qrvpolls"},
             {"QRV Relay Schedule", "Relay schedule to start relay events at specified times", "relay"},
             {"QRV Relay Schedule Detail", "", "relaydat"},
             {"QRV Schedule Validation", "Holds validation schedule which contains valid in/out ranges.", "qrvschvl"},
             {"QRV System Configuration", "System configuration for the QRV clocks", "qrvsyscf"},
             {"QRV Terminal", "QRV Terminal information", "qrvterm"},
             {"QRV Terminal - Poll Schedule ", "Terminal Polling Schedule", "qrvtpoll"},
             {"QRV VTAssign ", "Employees Assigned to validation", "qrvvtass"},
             {"QRV VTEntry", "Validation Entries", "qrvvtent"},
             {"QRV VTProject", "QRV Project specifier", "qrvprjt"},
             {"QRV VTSection", "Section information", "qrvvtsec"},
             {"QRV VTTABLE", "Table information", "qrvvtble"},
             {"QRV Work Schedule", "Work schedule", "qrvschwk"},
             {"Lock In Schedule", "LockIn Schedule", "schlock"},
             {"Clock Location", "Location of clocks", "f_clkloc"},
             {"Auto Poll", "Auto Polling of clocks ( DLP, KW700, ZNT )", "f_autpol"},
             {"PLRK Set", "EY/EGY clock info", "f_plrk"},
             {"Auto Start", "Auto Process Start information", "f_astat"},
             {"Group Clock Set", "Group Clock information", "f_gpclck"},
             {"Group Description Set", "Group description information", "f_group"},
             {"Sites", "Locations of all clocks", "f_sites"},
             {"KW700 set", "KW700 information", "f_kw700"},
             {"Term Set", "Terminal information", "f_term"},
             {"Schedule Employee Build", "Employees selected for various operations (printing, scheduling, etc)",
              "f_schebl"},
             {"Schedule Report Select", "Employees selected for Auto Reporting", "f_schasl"},
         }},
        {"System Information",
         "SystemInfo",
         "Pay Codes, Job Classes, Cost Centers, etc.",
         "System Information",
         {
             {"Department Access", "Department Access rights", "f_acsdep"},
             {"Access Level", "User access rights && password information", "f_acslvl"},
             {"Break/Lunch", "Break/Lunch start end times and flex zone information", "f_brklnh"},
             {"Pay Class", "Pay Class information", "f_paycls"},
             {"Pay Code", "Pay Code information", "f_paycd"},
             {"System Access", "Access rights for each module in horalis", "f_sysacs"},
             {"System Configuration", "Basic system && organization information", "f_syscfg"},
             {"Zone Differntial", "Zone differential information", "f_zondif"},
             {"Zone Name", "Zone names and information", "f_zonnam"},
             {"Employee Ninzu", "Employee account information", "f_empnin"},
             {"TORVY", "Network traffic information", "f_torvy"},
         }},
        {"Schedule Data",
         "ScheduleData",
         "All of the Auto Schedules, Individual Schedules , Advanced Schedules, Polling/Downloading Schedules that "
         "is kept by Horalis.",
         "Schedule Data",
         {
             {"Advanced Schedule", "Advanced schedule information", "f_schadv"},
             {"Auto Schedule", "Auto schedule information", "f_schaut"},
             {"Individual Schedule", "Individual schedule information", "f_schidv"},
             {"Standby Schedule", "Standby schedule information", "f_schstb"},
             {"Template Schedule", "Template schedule information", "f_schtmp"},
         }},
        {"Miscellaneous",
         "Misc",
         "All support and temporary files required by Horalis.",
         "Miscellaneous",
         {
             {"Period Total", "Totals for this period to be exported to payroll file", "f_ptotal"},
             {"Employee Build", "Selected employees for printing and various other operations", "f_empbld"},
             {"Polling Backup Data", "A Backup of all punches recieved from the clock", "vmpoll.bak"},
             {"QRV Communication Log", "Communciation logs and error messges", "commmsg.log"},
         }},
    };
    return groups;
}

// Copies each character, and after an '&' that is followed by another '&' it skips that second
// one. For example, "a&&&b" keeps 'a', keeps the first '&' and skips the second, keeps the third
// '&' because 'b' follows it, and gives "a&&b".
std::string DescriptionText(const std::string& description) {
    std::string text;
    for (size_t i = 0; i < description.size(); ++i) {
        text += description[i];
        // The bound check keeps a trailing lone '&', so "x&" stays "x&" without reading past the
        // end.
        if (description[i] == '&' && i + 1 < description.size() && description[i + 1] == '&') ++i;
    }
    return text;
}

// Walks the groups in table order, so the list follows group order and then row order, whatever
// order the flags were set in.
std::vector<std::string> BuildRestoreList(const std::vector<bool>& groupChecked,
                                          const std::vector<std::vector<bool>>& rowChecked) {
    std::vector<std::string> list;
    const std::vector<TRestoreGroup>& groups = RestoreGroups();
    for (size_t g = 0; g < groups.size(); ++g) {
        // A group is skipped when its flag is missing, false, or has no list of row flags. For
        // example, groupChecked {true} with rowChecked {{true, false, true}} gives {"f_empmst",
        // "f_depart"}.
        if (g >= groupChecked.size() || !groupChecked[g] || g >= rowChecked.size()) continue;
        // Stops at whichever is shorter, the group's rows or its flags, so a short flag list
        // leaves the remaining rows unchecked instead of reading out of range.
        for (size_t r = 0; r < groups[g].tables.size() && r < rowChecked[g].size(); ++r)
            if (rowChecked[g][r]) list.push_back(groups[g].tables[r].baseName);
    }
    return list;
}

// Reports each entry on its own, so a duplicate entry is reported once per occurrence, in entry
// order.
std::vector<std::string> TablesOutsideGroups(const std::vector<std::string>& entries) {
    std::vector<std::string> outside;
    for (const std::string& entry : entries) {
        // A name with a mask character would extract more than itself.
        if (!win::MatchesMask(entry, "*.btr") || entry.find_first_of("*?") != std::string::npos) continue;
        // Cuts at the last dot, so "f_dpunch.btr" gives "f_dpunch" and "a.b.btr" gives "a.b".
        const std::string base = entry.substr(0, entry.rfind('.'));
        bool inGroup = false;
        // Scans every row of every group for each entry, with no early exit. Rows with whole names
        // such as "vmpoll.bak" never equal a ".btr" base, and with the case-insensitive comparison
        // "F_EMPMST.BTR" counts as in a group.
        for (const TRestoreGroup& group : RestoreGroups())
            for (const TRestoreTable& table : group.tables) inGroup = inGroup || win::SameName(table.baseName, base);
        if (!inGroup) outside.push_back(entry);
    }
    return outside;
}

// Either separator counts. "C:\Backups\x.zip" gives {"C:\Backups", "x.zip"}, "dir/" gives {"dir",
// ""}, and "\x.zip" gives an empty folder, just as "x.zip" does.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return {std::string(), path};
    return {path.substr(0, cut), path.substr(cut + 1)};
}

}  // namespace vm7740
