// TTerminal: one terminal of a location (a BIO_TERMINAL row with its BIO_TERM2 values), with the
// employees assigned to it and its bell schedule. The hand-reader fields are the per-terminal copy of the
// reader's setup record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "poller/records/TEmployee.h"
#include "poller/records/TExtObject.h"
#include "poller/records/TRelaySchedule.h"
#include "poller/rsi/RsiRecords.h"

namespace poller {

class TTerminal : public TExtObject {
public:
    TTerminal();

    // The defaults of a new terminal; employees freed, bell schedule emptied.
    void Clear();
    // Re-reads the data set and reads the current row, then the terminal's BIO_TERM2 row. False when the
    // data set is closed. Raises "Invalid Terminal Address" for a TERM_ADDR that is no number, 170 or 255.
    bool Load(db::TtbTable& dataSet) override;

    int32_t SeqId() const { return seqId_; }
    int32_t LocId() const { return locId_; }
    uint8_t TermNo() const { return termNo_; }
    // The number with a leading "0" when it has one digit ("07").
    std::string TermNoText() const;
    // An empty text leaves the number; otherwise its low 8 bits. Text that is no number, 170 and 255 set 1
    // and raise "Invalid Terminal Address".
    void SetTermNoText(const std::string& text);
    const std::string& TermName() const { return termName_; }
    uint8_t TermUsage() const { return termUsage_; }
    bool Selected() const { return selected_; }
    void SetSelected(bool value) { selected_ = value; }
    int32_t RelaySchedId() const { return relaySchedId_; }
    void SetRelaySchedId(int32_t id) { relaySchedId_ = id; }
    const std::string& AppName() const { return appName_; }
    bool HasApp() const { return hasApp_; }
    // Set the field and write it at once into the terminal's BIO_TERM2 row (appended when missing).
    void SetAppName(const std::string& name);
    void SetHasApp(bool value);

    // The hand-reader fields into the setup record; its other bytes stay.
    void GetSetupData(TRsiSetupRecord& setupRecord) const;
    // The setup record into the hand-reader fields, then into the terminal's BIO_TERMINAL row.
    void StoreSetupData(const TRsiSetupRecord& setupRecord);

    // Employees.
    int EmployeeCount() const { return static_cast<int>(employees_.size()); }
    TEmployee& Employees(int index) const { return *employees_.at(static_cast<size_t>(index)); }
    TEmployee& AddEmployee(std::unique_ptr<TEmployee> employee);
    void ClearEmployees();
    // The employees of the assignments table's rows of this terminal; a number that EMP_MASTER lacks is
    // marked not found. The filter stays set.
    void LoadEmployees(db::TtbTable& assignTable);
    // Number and activity of each employee from the employee master, found by badge.
    void ResolveBadges(db::TtbTable& empMasterTable);
    // Appends an assignment row for each listed employee that has none; existing rows stay as they are.
    void SaveEmployees();
    void AddAssignments(const std::vector<std::string>& empNos);
    // The employee whose badge without leading zeros equals the badge's; null when none.
    TEmployee* FindEmployeeByBadge(const std::string& badge) const;

    TRelaySchedule& RelaySchedule() { return relaySchedule_; }
    const TRelaySchedule& RelaySchedule() const { return relaySchedule_; }
    // The terminal's bell schedule with its rows; empty when the schedule does not exist.
    void LoadRelaySchedule();

    // Hand-reader fields.
    std::array<std::string, 5> Mode;  // RSI_MODE1 to RSI_MODE5, at most 10 characters
    bool DoorAlarm = false, AuxInAlarm = false, InvalidAccessAlarm = false, TamperAlarm = false, PowerFailAlarm = false;
    uint8_t AccountMode = 0;
    uint8_t UnlockTimeZone = 61;
    bool AuxFlag = true, PrintFlag = true, StatusFlag = false, BeeperFlag = true, AuxDuressFlag = false,
         Hour12Flag = false;
    uint16_t AuxTimeout = 5, LockTime = 5, ShuntTime = 10;
    uint8_t NetworkBaud = 2, PrintBaud = 2, AuxTimeZone = 61, DuressChar = 42;
    uint16_t FacilityCode = 50;
    uint8_t OpMode = 2, OutputMode = 0, IdLength = 11, NumTries = 6;
    uint16_t RejectThreshold = 125;

private:
    void AddAssignment(db::TtbTable& table, const std::string& empNo);

    int32_t seqId_ = 0;
    int32_t locId_ = 0;
    uint8_t termNo_ = 0;
    std::string termName_;
    uint8_t termUsage_ = 1;
    bool selected_ = false;
    int32_t relaySchedId_ = 0;
    std::string appName_;
    bool hasApp_ = false;
    std::vector<std::unique_ptr<TEmployee>> employees_;
    TRelaySchedule relaySchedule_;
};

// Whether BIO_TERMINAL holds a terminal of the location with that SEQ_ID (byNumber: with that number).
bool TerminalExists(int32_t locId, int32_t key, bool byNumber);

}  // namespace poller
