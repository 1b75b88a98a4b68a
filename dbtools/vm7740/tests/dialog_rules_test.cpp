// The rules behind the maintenance dialogs that need no window: the restore groups and the list a restore
// takes back, the path split, the walk over a folder of archives and the schedule times.
#include <sys/stat.h>

#include <filesystem>

#include "OperationsFixture.h"
#include "dbtools/vm7740/ArchiveScan.h"
#include "dbtools/vm7740/RestoreGroups.h"
#include "dbtools/vm7740/ScheduleTimes.h"
#include "platform/rtl/Exception.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;
using vm7740::RestoreGroups;

// The groups and rows as the maintenance program offers them, written out by hand.
const Names kGroups = {
    "Employee Information|EmployeeInfo|Employee information (Benefit Time, Validations, Clocks assignment, User "
    "defined fields, etc...)|Employee Information Tables",
    "Punch Data|PunchData|All punch and hour information that is accumulated by Horalis.|Punch Data",
    "Terminal Settings|TerminalSettings|All communication options and settings.|Terminal Settings",
    "System Information|SystemInfo|Pay Codes, Job Classes, Cost Centers, etc.|System Information",
    "Schedule Data|ScheduleData|All of the Auto Schedules, Individual Schedules , Advanced Schedules, "
    "Polling/Downloading Schedules that is kept by Horalis.|Schedule Data",
    "Miscellaneous|Misc|All support and temporary files required by Horalis.|Miscellaneous",
};
// One list per group of kGroups, in the same order, each row written "label|description|base
// name". Texts are compared character for character, spacing and spelling included.
const std::vector<Names> kRows = {
    {"Employee Master|Basic employee information|f_empmst", "Cost Center|Cost Center information|f_cstctr",
     "Department|Department information|f_depart", "Job Class|Job Class information|f_jobcls",
     "Employee Rate|Rates paid to employees|f_emprt", "Employee Salary Rate|Salaries paid to employees |f_selrte",
     "Employee Validation|Validations assigned to employees |empvalid",
     "QRV Employee Assign|Terminals assigned to employees|empasign", "Terminal Validation|Terminal validations|empterm",
     "User Defined Fields|User defined field values |custflds", "User Defined Names|User defined field names |usrnames",
     "User Defined Combo Entries|User defined combo field values|udfentry"},
    {"Daily Add|Daily Add|f_dadd", "Daily Calcpoint|Daily Calc Point file|f_dclpnt", "Daily Flag|Daily Flag|f_dflag",
     "Daily Hour|Daily Hour |f_dhour", "Daily Punch|Daily Punch |f_dpunch", "Clock Undefined|Clock Undefined |f_clkudf",
     "Audit Trail|Audit Trail|f_audit", "Clock Poll|Clock Poll|f_clkpol"},
    {"QRV Communication Port|COM Port settings for QRV terminals|qrvport",
     "QRV Modem String|Modem configuration strings|modemstr",
     "QRV Poll Schedule|Polling/Downloading schedule used by Auto Process|qrvpolls",
     "QRV Relay Schedule|Relay schedule to start relay events at specified times|relay",
     "QRV Relay Schedule Detail||relaydat",
     "QRV Schedule Validation|Holds validation schedule which contains valid in/out ranges.|qrvschvl",
     "QRV System Configuration|System configuration for the QRV clocks|qrvsyscf",
     "QRV Terminal|QRV Terminal information|qrvterm",
     "QRV Terminal - Poll Schedule |Terminal Polling Schedule|qrvtpoll",
     "QRV VTAssign |Employees Assigned to validation|qrvvtass",
     "QRV VTEntry|Validation Entries|qrvvtent",
     "QRV VTProject|QRV Project specifier|qrvprjt",
     "QRV VTSection|Section information|qrvvtsec",
     "QRV VTTABLE|Table information|qrvvtble",
     "QRV Work Schedule|Work schedule|qrvschwk",
     "Lock In Schedule|LockIn Schedule|schlock",
     "Clock Location|Location of clocks|f_clkloc",
     "Auto Poll|Auto Polling of clocks ( DLP, KW700, ZNT )|f_autpol",
     "PLRK Set|EY/EGY clock info|f_plrk",
     "Auto Start|Auto Process Start information|f_astat",
     "Group Clock Set|Group Clock information|f_gpclck",
     "Group Description Set|Group description information|f_group",
     "Sites|Locations of all clocks|f_sites",
     "KW700 set|KW700 information|f_kw700",
     "Term Set|Terminal information|f_term",
     "Schedule Employee Build|Employees selected for various operations (printing, scheduling, etc)|f_schebl",
     "Schedule Report Select|Employees selected for Auto Reporting|f_schasl"},
    {"Department Access|Department Access rights|f_acsdep",
     "Access Level|User access rights && password information|f_acslvl",
     "Break/Lunch|Break/Lunch start end times and flex zone information|f_brklnh",
     "Pay Class|Pay Class information|f_paycls", "Pay Code|Pay Code information|f_paycd",
     "System Access|Access rights for each module in horalis|f_sysacs",
     "System Configuration|Basic system && organization information|f_syscfg",
     "Zone Differntial|Zone differential information|f_zondif", "Zone Name|Zone names and information|f_zonnam",
     "Employee Ninzu|Employee account information|f_empnin", "TORVY|Network traffic information|f_torvy"},
    {"Advanced Schedule|Advanced schedule information|f_schadv", "Auto Schedule|Auto schedule information|f_schaut",
     "Individual Schedule|Individual schedule information|f_schidv",
     "Standby Schedule|Standby schedule information|f_schstb",
     "Template Schedule|Template schedule information|f_schtmp"},
    {"Period Total|Totals for this period to be exported to payroll file|f_ptotal",
     "Employee Build|Selected employees for printing and various other operations|f_empbld",
     "Polling Backup Data|A Backup of all punches recieved from the clock|vmpoll.bak",
     "QRV Communication Log|Communciation logs and error messges|commmsg.log"},
};

TEST(RestoreGroups, MatchTheListWrittenOutByHand) {
    Names groups;
    std::vector<Names> rows;
    size_t count = 0;
    // Each group and row is flattened into the same "|" form as the hand-written lists, so a
    // mismatch points at the first entry that differs.
    for (const vm7740::TRestoreGroup& g : RestoreGroups()) {
        groups.push_back(std::string(g.name) + "|" + g.page + "|" + g.description + "|" + g.caption);
        Names r;
        for (const vm7740::TRestoreTable& t : g.tables)
            r.push_back(std::string(t.label) + "|" + t.description + "|" + t.baseName);
        count += r.size();
        rows.push_back(r);
    }
    EXPECT_EQ(groups, kGroups);
    EXPECT_EQ(rows, kRows);
    // 12 + 8 + 27 + 11 + 5 + 4 rows, taken group by group.
    EXPECT_EQ(count, 67u);
    // Every table the restore takes back as "<base>.btr" is one the archive packs, where the archive packs it.
    for (const char* packed : {"empvalid.btr", "f_empmst.btr", "schlock.btr"})
        EXPECT_NE(std::find(vm7740::kArchiveFixedEntries.begin(), vm7740::kArchiveFixedEntries.end(), packed),
                  vm7740::kArchiveFixedEntries.end());
}

TEST(RestoreGroups, TablesOfAZipThatNoGroupRestoresAreTheOtherTableFiles) {
    // Only ".btr" names whose base is not a row of any group are kept, ignoring case, in input
    // order. EMPVALID.BTR and f_dhour.btr are group rows, FILE.DDF is not ".btr", vmpoll.bak and
    // commmsg.log are rows themselves, and the wildcard name is dropped. That leaves F_ACRHIS.BTR,
    // schbckup.btr and rttcard.btr.
    EXPECT_EQ(vm7740::TablesOutsideGroups({"FILE.DDF", "f_empmst.btr", "F_ACRHIS.BTR", "EMPVALID.BTR", "vmpoll.bak",
                                           "commmsg.log", "schbckup.btr", "f_dhour.btr", "rttcard.btr", "f_*.btr"}),
              (Names{"F_ACRHIS.BTR", "schbckup.btr", "rttcard.btr"}));
    // An empty zip listing yields an empty list, not an error.
    EXPECT_EQ(vm7740::TablesOutsideGroups({}), Names{});
}

TEST(RestoreGroups, TheListTakesTheCheckedRowsOfTheCheckedGroupsInOrder) {
    // Builds one flag per row of every group, each set to `on`, matching the shape of
    // RestoreGroups().
    auto all = [](bool on) {
        std::vector<std::vector<bool>> rows;
        for (const auto& g : RestoreGroups()) rows.push_back(std::vector<bool>(g.tables.size(), on));
        return rows;
    };
    std::vector<std::vector<bool>> onlyPolling = all(false);
    // Group 5 (Miscellaneous), row 2 is Polling Backup Data, whose base name is vmpoll.bak.
    onlyPolling[5][2] = true;
    std::vector<std::vector<bool>> some = all(false);
    // The flags are set out of order, but the list comes out by group, then by row: [0][0]
    // f_empmst, [0][11] udfentry, [1][3] f_dhour, [1][4] f_dpunch.
    some[1][4] = some[1][3] = some[0][11] = some[0][0] = true;
    const std::vector<bool> none(6, false), every(6, true);
    const struct {
        const char* name;
        std::vector<bool> groups;
        std::vector<std::vector<bool>> rows;
        Names list;
    } cases[] = {
        {"a group unchecked adds nothing, whatever its rows",
         {false, true, true, true, true, true},
         onlyPolling,
         {"vmpoll.bak"}},
        {"checked groups with no row checked: the dictionary alone", every, all(false), {}},
        {"nothing checked", none, all(true), {}},
        {"only Polling Backup Data", every, onlyPolling, {"vmpoll.bak"}},
        {"group order, then row order", every, some, {"f_empmst", "udfentry", "f_dhour", "f_dpunch"}},
        {"a group unchecked among rows checked",
         {false, true, false, false, false, false},
         some,
         {"f_dhour", "f_dpunch"}},
    };
    // A row is listed only when both it and its group are checked; a checked group with no checked
    // row adds nothing.
    for (const auto& c : cases) EXPECT_EQ(vm7740::BuildRestoreList(c.groups, c.rows), c.list) << c.name;
    // Every group and every row checked yields every table, the same 67 counted above.
    const size_t total = vm7740::BuildRestoreList(every, all(true)).size();
    EXPECT_EQ(total, 67u);
}

TEST(RestoreGroups, PathsSplitAtTheirLastSeparator) {
    using P = std::pair<std::string, std::string>;
    // The split falls at whichever of '\\' or '/' comes last; the separator itself goes to neither
    // part.
    EXPECT_EQ(vm7740::SplitPath("D:\\a\\b.zip"), P("D:\\a", "b.zip"));
    EXPECT_EQ(vm7740::SplitPath("/media/usb/archives/b.zip"), P("/media/usb/archives", "b.zip"));
    EXPECT_EQ(vm7740::SplitPath("C:\\a/b\\c.zip"), P("C:\\a/b", "c.zip"));
    // With no separator the whole text is the file name and the folder is empty; an empty path
    // gives two empty parts.
    EXPECT_EQ(vm7740::SplitPath("b.zip"), P("", "b.zip"));
    EXPECT_EQ(vm7740::SplitPath(""), P("", ""));
}

TEST(ScheduleTimes, ConvertBetweenMinutesAndTheTimeFields) {
    // Short text is padded with leading zeros to two characters; longer text is kept as it is,
    // never cut.
    EXPECT_EQ(vm7740::PadTwoDigits("5"), "05");
    EXPECT_EQ(vm7740::PadTwoDigits(""), "00");
    EXPECT_EQ(vm7740::PadTwoDigits("123"), "123");
    // Minutes become HHMM without a colon: 570 = 9 × 60 + 30 gives "0930". 1440 is shown as
    // "2400", not wrapped to "0000".
    const std::pair<int, const char*> shown[] = {{0, "0000"}, {570, "0930"}, {1439, "2359"}, {1440, "2400"}};
    for (const auto& [minutes, text] : shown) EXPECT_EQ(vm7740::MinutesToHHMM(minutes), text) << minutes;
    const std::pair<const char*, int> typed[] = {{"09:30", 570}, {"24:00", 1440}, {"00:00", 0}, {"23:59", 1439}};
    for (const auto& [text, minutes] : typed) EXPECT_EQ(vm7740::HHMMToMinutes(text), minutes) << text;
    // Each part of "HH:MM" must read as an integer: letters, blanks, an empty minutes part or a
    // trailing non-digit all throw EConvertError.
    for (const char* bad : {"ab:10", "  :10", "10:", "12:3x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(vm7740::HHMMToMinutes(bad), rtl::EConvertError);
    }
    // The message quotes the part that failed to parse, here the hours "ab".
    try {
        vm7740::HHMMToMinutes("ab:10");
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'ab' is not a valid integer value");
    }
}

// A tree of archives: valid ones, a zip that is no archive, a damaged and an empty zip, subfolders (one
// write-protected, one holding a link back to its parent).
class ArchiveScanTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        // C:\SCAN gets a nested subfolder and a folder that is later write-protected; C:\EMPTY
        // serves the empty-folder case.
        fs::create_directories(win::MapPath("C:\\SCAN\\sub\\deeper"));
        fs::create_directories(win::MapPath("C:\\SCAN\\locked"));
        fs::create_directories(win::MapPath("C:\\EMPTY"));
    }
    // Each entry is written into C:\STAGE with its own name as its contents and added relative to
    // that base, so the zip's entry names carry no folder.
    static void Zip(const std::string& windowsPath, const Names& entries) {
        fs::create_directories(win::MapPath("C:\\STAGE"));
        archive::Zipper zipper;
        zipper.SetBaseDirectory("C:\\STAGE");
        zipper.SetFileName(windowsPath);
        for (const std::string& e : entries) {
            Write("C:\\STAGE\\" + e, e);
            zipper.AddFiles(e, 0);
        }
        zipper.Save();
        zipper.CloseArchive();
    }
    // Runs a walk, answering every question with `answer`; returns the merges and questions in order.
    static Names Walk(const std::string& folder, bool subdirectories, bool answer, bool* finished = nullptr) {
        Names events;
        // Each merge is recorded as "merge <folder> <name>" and each question as "ask <text>";
        // every question gets the same answer.
        vm7740::TArchiveScan scan;
        scan.Merge = [&](const std::string& name, const std::string& in) {
            events.push_back("merge " + in + " " + name);
        };
        scan.Ask = [&](const std::string& text) {
            events.push_back("ask " + text);
            return answer;
        };
        // The walk reports false when a question answered false ends it early.
        const bool done = vm7740::ScanArchives(folder, subdirectories, scan);
        if (finished) *finished = done;
        return events;
    }
};

TEST_F(ArchiveScanTest, MergesTheArchivesAndAsksAboutTheOtherZips) {
    Zip("C:\\SCAN\\A.zip", {"f_dhour.btr", "f_empmst.btr"});
    Zip("C:\\SCAN\\b.ZIP", {"f_empmst.btr"});
    Write("C:\\SCAN\\c.zip", "not a zip at all");
    Write("C:\\SCAN\\d.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));  // a zip without entries
    Write("C:\\SCAN\\notes.txt", "x");
    Zip("C:\\SCAN\\sub\\e.zip", {"F_DHOUR.BTR"});
    Zip("C:\\SCAN\\sub\\deeper\\f.zip", {"f_dhour.btr"});
    Zip("C:\\SCAN\\locked\\g.zip", {"f_dhour.btr"});
    // The link inside sub points back to C:\SCAN; following it would walk the tree again.
    fs::create_directory_symlink(win::MapPath("C:\\SCAN"), win::MapPath("C:\\SCAN\\sub\\loop"));
    ::chmod(win::MapPath("C:\\SCAN\\locked").c_str(), 0555);
    struct Unlock {
        // Write permission is restored when the test ends, however it ends.
        ~Unlock() { ::chmod(win::MapPath("C:\\SCAN\\locked").c_str(), 0755); }
    } unlock;
    const std::string scan = "C:\\SCAN";
    bool finished = false;
    // Without subfolders only top-level zips are seen, in name order ignoring case. A.zip is
    // merged; b.ZIP, a zip holding only f_empmst.btr, is asked about as no archive; c.zip and
    // d.zip are asked about as no zip; notes.txt is ignored.
    EXPECT_EQ(Walk(scan, false, true, &finished),
              (Names{"merge C:\\SCAN A.zip", "ask C:\\SCAN\\b.ZIP is not a valid archive file",
                     "ask C:\\SCAN\\c.zip is not a valid zip file", "ask C:\\SCAN\\d.zip is not a valid zip file"}));
    EXPECT_TRUE(finished);
    // With subfolders, entries are still taken in case-insensitive name order, and a folder is
    // walked where it falls in that order: locked, then sub's own "deeper" before sub's e.zip.
    EXPECT_EQ(Walk(scan, true, true, &finished),
              (Names{"merge C:\\SCAN A.zip", "ask C:\\SCAN\\b.ZIP is not a valid archive file",
                     "ask C:\\SCAN\\c.zip is not a valid zip file", "ask C:\\SCAN\\d.zip is not a valid zip file",
                     "merge C:\\SCAN\\locked g.zip", "merge C:\\SCAN\\sub\\deeper f.zip", "merge C:\\SCAN\\sub e.zip"}))
        << "depth first, the write-protected folder too, the link back to the top not followed";
    EXPECT_TRUE(finished);
    // Cancel on the first question ends the walk there.
    EXPECT_EQ(Walk(scan, true, false, &finished),
              (Names{"merge C:\\SCAN A.zip", "ask C:\\SCAN\\b.ZIP is not a valid archive file"}));
    EXPECT_FALSE(finished);
    // A Linux folder outside the root is walked the same way.
    const Names linux = Walk(win::MapPath("C:\\SCAN\\sub"), false, true, &finished);
    EXPECT_EQ(linux, Names{"merge " + win::MapPath("C:\\SCAN\\sub") + " e.zip"});
}

TEST_F(ArchiveScanTest, AnEmptyOrMissingFolderHoldsNothing) {
    // An empty folder, a missing one and an empty path all produce no events and count as a
    // finished walk.
    for (const char* folder : {"C:\\EMPTY", "C:\\NOWHERE", ""}) {
        SCOPED_TRACE(folder);
        bool finished = false;
        EXPECT_TRUE(Walk(folder, true, true, &finished).empty());
        EXPECT_TRUE(finished);
    }
}

}  // namespace
}  // namespace vm7740test
