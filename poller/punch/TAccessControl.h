// The access-control writer: one ACCESS_CONTROL row of "Time & Attendance" per swipe at a terminal used for
// access control, filled from the swipe's punch record.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace db {
class TtbTable;
}

namespace poller {

class TAccessControl {
public:
    // Opens the table; a table that cannot be opened leaves the writer without one (Post then answers false).
    TAccessControl();
    ~TAccessControl();
    TAccessControl(const TAccessControl&) = delete;
    TAccessControl& operator=(const TAccessControl&) = delete;

    void SetLocName(const std::string& text) { locName_ = text; }
    void SetTermName(const std::string& text) { termName_ = text; }
    void SetProgram(const std::string& text) { program_ = text; }
    void SetEmpNumber(const std::string& text) { empNumber_ = text; }
    // One character gets a "0" in front, two are kept; other lengths leave the stored number as it was.
    void SetTermNumber(const std::string& text);
    const std::string& TermNumber() const { return termNumber_; }

    // Badge (positions 3-11), record type, swipe date and time of a punch record; swipe type 50.
    void LoadFromPunchRecord(const std::string& record);

    // Appends and posts the row; false when the table is not open or the row is refused (nothing is said:
    // the punch record is written all the same).
    bool Post();

    // An owed row as a kept file holds it: the punch record's 64 characters and the location name, terminal
    // number and terminal name set now, which the row is posted under whatever they are called by then.
    std::string OwedText(const std::string& record) const;

    // Posts the rows of stored punch records that a killed process may have posted already, in order: a row
    // the table already holds (same location, terminal, badge, swipe date, time and type) is not posted again,
    // as many times as it is held. Each is an OwedText, or a bare punch record that takes the names set. A
    // table that cannot be read costs the rows.
    void PostOwed(const std::vector<std::string>& owed);

private:
    // Loads the record of an owed text, and its names when it holds them.
    void LoadOwed(const std::string& owed);
    // The row's fields into the table's current record.
    void Fill();
    // The row as the table holds it: location, terminal, badge, swipe date, time and type.
    std::vector<std::string> HeldKey() const;
    std::unique_ptr<db::TtbTable> table_;
    std::string locName_, termNumber_, termName_, termType_, program_, badgeNumber_, empNumber_;
    int year_ = 1, month_ = 1, day_ = 1;
    int swipeTime_ = 0;
    int swipeType_ = 0;
};

}  // namespace poller
