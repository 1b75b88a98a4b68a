// The accrual manager's program-wide options, the name/value rows of ACCRUAL_OPTIONS, apart from the
// options window: loading and creating the rows at start, the in-memory "DIGIT" behind the hours format,
// the options window's reading and writing of its six rows, the "LOG" switch of the accrual log, and the
// single-writer flag "SEMAPHORE" that lets one instance at a time change accrual data across workstations.
//
// Writer flag: the test of the row and its setting run inside one transaction of the table's database, the
// row re-read under the engine's lock, so that two workstations starting together cannot both take it. An
// interactive start asks the read-only check first and takes the flag only for a writable user; an
// unattended run takes it without asking. The holder releases it at its end.
//
// The row alone cannot tell a live holder from one that died (killed, crashed, power lost), which would
// leave it set for good. So the holder also holds an operating-system lock that dies with its process: a
// record lock on the file "ACCRUAL_WRITER.LCK" beside ACCRUAL_OPTIONS's data file, in the folder every
// workstation shares; when that folder is on a database server, a server advisory lock of that name, which
// the server frees when the holder dies (btrieve::HolderLock). The flag is only taken with that lock; an instance that
// finds the row at 1 while the lock is free knows the holder ended abnormally and takes the flag over (TookOverFlag).
// Where no lock file can be made (a read-only folder), the row alone decides, as before.
//
// A server's lock lives on a connection, which can drop while the holder runs on (a server restart, a network
// fault, an idle cut); another instance then finds the row at 1 and the lock free and takes the flag over. So
// the holder asks CheckWriterLock before it commits what it calculated, and the window on its timer: the lock
// is taken again on a new connection when it is still free; when another instance took it, this one is no
// longer the holder and writes nothing more (the row is the new holder's). While the server cannot be reached
// the holder writes nothing (ConnectionLost) but stays the holder: nobody else can take the lock from it but
// through the server, and its next check takes the lock again once the server answers.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace db {
class TtbTable;
}
namespace btrieve {
class HolderLock;
}

namespace accruals {

// Option names.
inline constexpr const char* kOptDigit = "DIGIT";
inline constexpr const char* kOptEmployee = "EMPLOYEE";
inline constexpr const char* kOptBonus = "BONUS";
inline constexpr const char* kOptTimeEmployed = "TIMEEMPLOYED";
inline constexpr const char* kOptLog = "LOG";
inline constexpr const char* kOptSemaphore = "SEMAPHORE";
inline constexpr const char* kOptNonUsedHours = "NONUSEDHOURS";

// What the options window shows and edits.
struct OptionValues {
    bool active = true;  // "EMPLOYEE": the "Active" and "Inactive" boxes
    bool inactive = false;
    int digit = 2;                 // "DIGIT"
    bool bonusFromDate = false;    // "BONUS" 0
    bool activeTimeOnly = false;   // "TIMEEMPLOYED" 0
    bool logDisabled = false;      // "LOG" 0
    bool payNonUsedHours = false;  // "NONUSEDHOURS" 0
};

// Reads a row of an options table by key, opening the table when closed: true with its value when found.
bool FindOption(db::TtbTable& options, const std::string& name, int& value);

// The accrual log's switch: off only when the row "LOG" exists and holds 0.
bool IsLoggingOn(db::TtbTable& options);

class AcrlOptions {
public:
    // options: the data module's ACCRUAL_OPTIONS component (index " 1 - OPTName"); employees: the working set
    // that the "EMPLOYEE" option filters (may be null).
    explicit AcrlOptions(db::TtbTable& options, db::TtbTable* employees = nullptr);
    ~AcrlOptions();
    AcrlOptions(const AcrlOptions&) = delete;
    AcrlOptions& operator=(const AcrlOptions&) = delete;

    using ReadOnlyCheck = std::function<bool()>;
    using SetWritable = std::function<void(bool writable)>;

    // At start: reads "DIGIT", "EMPLOYEE", "BONUS", "TIMEEMPLOYED", "LOG", then the writer flag, then
    // "NONUSEDHOURS", inserting each missing row with its default (2, 0, 0, 0, 1, -, 1). The flag: an
    // interactive start whose user the check answers read-only marks the window read-only and leaves the row
    // alone; otherwise a row at 0 is set to 1 (window writable), a missing row is inserted with 1 (the window
    // stays as created), and a row at any other value marks the window read-only.
    void LoadOptions(bool unattendedRun, const ReadOnlyCheck& isReadOnly, const SetWritable& setWritable);

    enum class Activation { Unchanged, MadeReadOnly, MadeWritable };
    // On every activation of the application (never in an unattended run): the holder asks the check only
    // to take rights away; another instance that finds the row at 0 asks the check and, when writable, takes
    // the flag (as at start) and becomes the holder. A missing row or one at 1 changes nothing.
    Activation ApplicationActivate(bool unattendedRun, const ReadOnlyCheck& isReadOnly, const SetWritable& setWritable);

    // The holder sets the row back to 0 (when it exists and is not 0) and gives up the operating-system lock,
    // also when writing the row fails; others write nothing.
    void ReleaseWriterLock();
    bool WriterHolder() const { return holder_; }
    // The holder also holds the operating-system lock: a row its release leaves set is taken over by the next
    // instance (without it the row alone decides).
    bool HolderLocked() const { return holder_ && lock_ != nullptr; }
    // This instance took the flag over from a holder that ended abnormally (row at 1, lock free).
    bool TookOverFlag() const { return tookOver_; }
    // The holder asks whether its lock still holds. True while it does (and for an instance that is not the
    // holder: it writes nothing anyway). False while the server cannot be reached: the instance stays the
    // holder with cause ConnectionLost (the window made read-only through setWritable), and a later check that
    // finds the lock held again makes the window writable again. False when it was lost: the instance stops
    // being the holder (cause LockLost, the window made read-only) and leaves the row alone.
    bool CheckWriterLock(const SetWritable& setWritable);
    // Why the instance is read-only, as far as this class decided it.
    enum class ReadOnlyCause { None, UserRights, FlagHeld, LockLost, ConnectionLost };
    ReadOnlyCause Cause() const { return cause_; }
    // With ConnectionLost: why the server could not be reached (the service and the reason).
    const std::string& ConnectionProblem() const { return connectionProblem_; }
    // The Linux path of the lock file beside the options table's data file (the table is opened).
    std::string WriterLockPath();

    // The mask with which hours are turned into text: "0" when "DIGIT" is 0 or value is exactly 0, else
    // "0." and "DIGIT" zeros. Reads no table.
    void GetHoursFormat(std::string& mask, double value) const;
    int Digit() const { return digit_; }
    int Employee() const { return employee_; }

    // The options window: fills values from the rows (a missing row or an unknown value leaves its
    // controls' values as given), and writes the rows that exist from the values (OK). Writing returns the
    // values as the window shows them afterwards (no employee box checked gives "Active").
    void ShowOptions(OptionValues& values);
    OptionValues WriteOptions(OptionValues values);

private:
    int ReadOrCreate(const char* name, int defaultValue);
    // Takes the flag inside one transaction: true when this instance now holds it. A missing row is
    // inserted with 1 (insertedRow true).
    bool TakeFlag(bool& insertedRow);
    bool WriteRow(const char* name, int value);

    db::TtbTable& options_;
    db::TtbTable* employees_;
    int digit_ = 2;
    int employee_ = 0;
    bool holder_ = false;
    bool tookOver_ = false;
    ReadOnlyCause cause_ = ReadOnlyCause::None;
    std::string connectionProblem_;
    std::unique_ptr<btrieve::HolderLock> lock_;
};

}  // namespace accruals
