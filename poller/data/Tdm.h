// Tdm: the terminal poller's one data module. It holds the database component and the table components
// on which the main window's pages, the communication dialog and the drivers work; its new-record and
// before-post handlers keep the configuration rules (defaults of new locations, terminals and bell rows,
// unique names and terminal numbers); and it offers the small lookups and maintenance operations over the
// terminal tables. The records of poller/records reach its search tables through Tdm::Instance().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/TDataSource.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "poller/records/TExtObject.h"

namespace poller {

class TEmployee;
class TLocation;
class TRelaySchedule;
class TScheduleAuto;
class TScheduleIndividual;

// The module's name in its error messages.
inline constexpr const char* kDataModuleName = "dvm4400";

// Table numbers of GetTableState and NavigateTable.
enum TTableNo : int {
    tnLocations = 0,
    tnTerminals = 1,
    tnRelays = 2,
    tnRelayDetails = 3,
    tnAssignments = 4,
    tnHandTemplates = 5,
};

class Tdm {
public:
    // Binds the components and runs OnCreate. There is one module at a time; Instance() answers it.
    Tdm();
    // Runs OnDestroy.
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // The module alive now, or null.
    static Tdm* Instance();
    // One table of the module alive now, or null when there is none.
    static db::TtbTable* Table(db::TtbTable Tdm::*member);

    db::TtbDatabase dbsTandA;
    db::TwwtbTable tblLocations, tblTerminals, tblRelays, tblRelayDet;
    db::TtbTable tblEmpHndTmpl, tblEmpTermAsgn, tblEmpMast, tblLocSrch, tblTermSrch, tblRelaysSrch, tblRelayDetSrch,
        tblTerm2, tblIpInfo, tblSchInd, tblSchAuto, tblBIO_EMP_MESSAGE;
    db::TDataSource dtsLocations, dtsTerminals, dtsRelays, dtsRelayDet;

    // OnCreate met a database error; the start-up terminates the program then. The error box says so, except
    // in an unattended run, where nobody answers a box: CreationFailure is its text in one line, for the run's
    // report.
    bool FailedAtCreation() const { return failedAtCreation_; }
    const std::string& CreationFailure() const { return creationFailure_; }

    // Handlers bound in the module.
    void OnCreate();
    void OnDestroy();
    void OnNewLocationRec(db::TtbTable& dataSet);
    void OnNewTermRec(db::TtbTable& dataSet);
    void tblRelayDetNewRecord(db::TtbTable& dataSet);
    void tblRelaysBeforePost(db::TtbTable& dataSet);
    void tblLocationsBeforePost(db::TtbTable& dataSet);
    void tblTerminalsBeforePost(db::TtbTable& dataSet);

    // Empties the list, then adds every location in " 0 - LOC_ID" order with its terminals. Errors are
    // shown in an error box; the list keeps what was loaded.
    void BuildLocationList(TExtList<TLocation>& list);
    // BIO_TERMINAL rows of the current location; 0 when a table is closed.
    int CountLocationTerminals();
    int LocationCount();
    int TerminalCount();
    int RelayScheduleCount();
    // BIO_RELAY_DET rows of the current bell schedule.
    int RelayDetailCount();
    db::TDataSetState LocationsState() const { return tblLocations.State(); }
    // State, Eof and Bof of a table by number (TTableNo); closed, true and true for a closed table or an
    // unknown number.
    void GetTableState(int table, db::TDataSetState& state, bool& eof, bool& bof);
    // Table 2 terminals, 3 locations, 4 bell schedules; move 0 first, 1 prior, 2 next, 3 last.
    void NavigateTable(int table, int move);
    // Moves the terminals table to the current location's terminal of that number (one leading "0"
    // dropped on either side).
    void LocateTerminal(const std::string& termNo);
    // The highest terminal number of the location; -1 when it has none or the table is closed.
    int MaxTerminalNumber(int locId);
    void EnableDataSources(bool enable, const std::vector<db::TDataSource*>& sources);

    void SaveHandTemplate(const TEmployee& employee);
    bool LoadHandTemplate(TEmployee& employee);
    bool HandTemplateExists(const std::string& empNo);
    void DeleteHandTemplate(const std::string& empNo);
    bool HasTermAssignment(const std::string& empNo);
    void DeleteTermAssignment(int termSeqNo, const std::string& empNo);
    // The trimmed numbers of the terminal's assignments in index order; the filter stays set.
    void GetAssignedEmployees(int termSeqNo, std::vector<std::string>& list);

    void GetCurrentRelaySchedule(int& schedId, std::string& schedName);
    // The current bell schedule of tblRelays with its rows.
    void LoadRelaySchedule(TRelaySchedule& relaySchedule);
    // Deletes the schedule's rows and its header in one transaction; an error rolls back and is shown.
    void DeleteRelayScheduleAndData(int schedId);
    void GetCompanyName(std::string& name);

    // The employee's schedule row of that day with a pay code (the caller owns it); null when none.
    std::unique_ptr<TScheduleIndividual> FindIndividualSchedule(const TEmployee& employee, rtl::TDateTime date);
    // The employee's automatic schedule of the date's weekday (the caller owns it); null when none.
    std::unique_ptr<TScheduleAuto> FindAutoSchedule(const TEmployee& employee, rtl::TDateTime date);
    // EmpNo of the employee with this badge (padded with "0" to nine); empty when none.
    void FindEmpNoByBadge(const std::string& badge, std::string& empNo);

private:
    void Bind(db::TtbTable& table, const char* tableName, const char* indexName);
    db::TtbTable* TableByNumber(int table);
    // Opens a search copy when closed; answers ResetTable.
    bool OpenSearch(db::TtbTable& table);

    bool failedAtCreation_ = false;
    std::string creationFailure_;
};

}  // namespace poller
