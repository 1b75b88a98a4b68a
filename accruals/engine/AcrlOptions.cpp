/*
 * Reads and writes the name/value rows of the options table through one shared table component,
 * and runs the single-writer flag. ReadOrCreate gives each option a row on first use. LoadOptions
 * reads the options at start and takes the flag through TakeFlag; ApplicationActivate may take it
 * later. CheckWriterLock watches the operating-system lock taken with the flag, and
 * ReleaseWriterLock gives both back. Every read goes through FindOption, which leaves the
 * component on the row found, so the Edit and Post that follow change that row.
 */
#include "accruals/engine/AcrlOptions.h"

#include <filesystem>

#include "platform/btrieve/HolderLock.h"
#include "platform/btrieve/Status.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/win/Paths.h"

namespace accruals {
namespace {

// Btrieve status for an insert whose key already exists; ReadOrCreate and TakeFlag both read it as
// having lost a race for a new row.
constexpr int kStatusDuplicateKey = 5;

void EnsureOpen(db::TtbTable& table) {
    if (!table.Active()) table.Open();
}

}  // namespace

bool FindOption(db::TtbTable& options, const std::string& name, int& value) {
    EnsureOpen(options);
    // On a miss, value keeps what the caller put in, which callers use as a default.
    if (!options.FindKey({name})) return false;
    value = options.FieldByName("OPTValue")->AsInteger();
    return true;
}

bool IsLoggingOn(db::TtbTable& options) {
    int value = 1;
    // value starts at 1, so a missing row reads as on; any nonzero value also means on.
    return !FindOption(options, kOptLog, value) || value != 0;
}

AcrlOptions::AcrlOptions(db::TtbTable& options, db::TtbTable* employees) : options_(options), employees_(employees) {}

AcrlOptions::~AcrlOptions() = default;

std::string AcrlOptions::WriterLockPath() {
    EnsureOpen(options_);
    // The table's file path is mapped first, so every instance opening the same table computes the
    // same lock path.
    return (std::filesystem::path(win::MapPath(options_.FilePath())).parent_path() / "ACCRUAL_WRITER.LCK").string();
}

int AcrlOptions::ReadOrCreate(const char* name, int defaultValue) {
    int value = defaultValue;
    if (FindOption(options_, name, value)) return value;
    options_.Append();
    options_.FieldByName("OPTName")->SetAsString(name);
    options_.FieldByName("OPTValue")->SetAsInteger(defaultValue);
    try {
        options_.Post();
    } catch (const db::EBtrieveError& e) {
        // Another workstation starting at the same moment created the row first: its value stands.
        if (e.Status() != kStatusDuplicateKey) throw;
        options_.Cancel();
        // The row the other workstation posted is read back; if even that search misses, the
        // original error is rethrown.
        if (FindOption(options_, name, value)) return value;
        throw;
    }
    return defaultValue;
}

bool AcrlOptions::TakeFlag(bool& insertedRow) {
    insertedRow = false;
    EnsureOpen(options_);
    // A live holder has the lock: the flag is its. Without a lock file (Failed) the row alone decides.
    btrieve::HolderLock::Result lockResult = btrieve::HolderLock::Result::Failed;
    // lockResult stays Failed unless TryTake reports otherwise; a null lock with Failed means no
    // lock file could be made.
    std::unique_ptr<btrieve::HolderLock> lock = btrieve::HolderLock::TryTake(WriterLockPath(), lockResult);
    if (lockResult == btrieve::HolderLock::Result::Busy) return false;
    // True only when this instance got the lock, so no live process holds it and a row at 1
    // belongs to a holder that died.
    const bool holderGone = lock != nullptr;
    bool tookOver = false;
    db::TtbDatabase& database = *options_.Database();
    // A second try covers the race for a missing row: the loser's insert meets the winner's row.
    for (int attempt = 0; attempt < 2; ++attempt) {
        database.StartTransaction();
        try {
            bool taken = false;
            if (options_.FindKey({std::string(kOptSemaphore)})) {
                options_.Edit();  // re-reads the row under the lock: another instance's commit is seen here
                if (options_.FieldByName("OPTValue")->AsInteger() == 0) {
                    options_.FieldByName("OPTValue")->SetAsInteger(1);
                    options_.Post();
                    taken = true;
                } else {
                    // Set, and nobody holds the lock: the holder ended without releasing it.
                    options_.Cancel();
                    // Without the lock (row-only mode), a set row is never taken over.
                    taken = tookOver = holderGone;
                }
            } else {
                options_.Append();
                options_.FieldByName("OPTName")->SetAsString(kOptSemaphore);
                options_.FieldByName("OPTValue")->SetAsInteger(1);
                options_.Post();
                taken = insertedRow = true;
            }
            // The members change only after the commit succeeds, so a failed commit leaves holder,
            // lock and takeover state as they were.
            database.Commit();
            // When the flag is not taken, the local pointer keeps the lock and drops it on return,
            // so a non-holder keeps no lock.
            if (taken) lock_ = std::move(lock);
            tookOver_ = tookOver;
            return taken;
        } catch (const db::EBtrieveError& e) {
            if (options_.State() != db::TDataSetState::dsBrowse) options_.Cancel();
            // A failed commit has ended the transaction already: its own error is the one to report.
            if (database.InTransaction()) database.Rollback();
            insertedRow = false;
            tookOver = false;
            // Only a duplicate key on the first attempt loops. Example: both instances miss the
            // row, the slower one's Post fails with status 5, and its retry finds the row at 1.
            if (e.Status() != kStatusDuplicateKey || attempt == 1) throw;
        } catch (...) {
            if (options_.State() != db::TDataSetState::dsBrowse) options_.Cancel();
            if (database.InTransaction()) database.Rollback();
            throw;
        }
    }
    return false;
}

void AcrlOptions::LoadOptions(bool unattendedRun, const ReadOnlyCheck& isReadOnly, const SetWritable& setWritable) {
    // DIGIT and EMPLOYEE are kept in memory; the other three rows are only made to exist.
    digit_ = ReadOrCreate(kOptDigit, 2);
    employee_ = ReadOrCreate(kOptEmployee, 0);
    ReadOrCreate(kOptBonus, 0);
    ReadOrCreate(kOptTimeEmployed, 0);
    ReadOrCreate(kOptLog, 1);

    holder_ = false;
    cause_ = ReadOnlyCause::None;
    // An empty check counts as writable; an unattended run never asks it.
    if (!unattendedRun && isReadOnly && isReadOnly()) {
        cause_ = ReadOnlyCause::UserRights;
        setWritable(false);
    } else {
        bool inserted = false;
        holder_ = TakeFlag(inserted);
        if (!holder_) {
            cause_ = ReadOnlyCause::FlagHeld;
            setWritable(false);
        } else if (!inserted) {
            setWritable(true);
        }
    }

    ReadOrCreate(kOptNonUsedHours, 1);
}

AcrlOptions::Activation AcrlOptions::ApplicationActivate(bool unattendedRun, const ReadOnlyCheck& isReadOnly,
                                                         const SetWritable& setWritable) {
    if (unattendedRun) return Activation::Unchanged;
    if (holder_) {
        if (!isReadOnly()) return Activation::Unchanged;
        cause_ = ReadOnlyCause::UserRights;
        setWritable(false);
        return Activation::MadeReadOnly;
    }
    int value = 1;
    // value starts at 1, so a missing row counts as held.
    if (!FindOption(options_, kOptSemaphore, value) || value != 0) return Activation::Unchanged;
    // Records the cause but leaves the window as it is.
    if (isReadOnly()) {
        cause_ = ReadOnlyCause::UserRights;
        return Activation::Unchanged;
    }
    bool inserted = false;
    // Another instance may take the row between the read above and this transaction; then nothing
    // changes.
    if (!TakeFlag(inserted)) return Activation::Unchanged;
    holder_ = true;
    cause_ = ReadOnlyCause::None;
    setWritable(true);
    return Activation::MadeWritable;
}

bool AcrlOptions::CheckWriterLock(const SetWritable& setWritable) {
    // A non-holder, or a holder in row-only mode without a lock, has nothing to check.
    if (!holder_ || !lock_) return true;
    if (lock_->Held()) {
        if (cause_ == ReadOnlyCause::ConnectionLost) {
            cause_ = ReadOnlyCause::None;
            if (setWritable) setWritable(true);
        }
        return true;
    }
    // Neither held nor lost means the server is out of reach: holder_ and lock_ stay, and the next
    // call checks again.
    if (!lock_->Lost()) {
        connectionProblem_ = btrieve::LastErrorText();
        // setWritable is called only on the change into ConnectionLost, not on every failed check.
        if (cause_ != ReadOnlyCause::ConnectionLost) {
            cause_ = ReadOnlyCause::ConnectionLost;
            if (setWritable) setWritable(false);
        }
        return false;
    }
    holder_ = false;
    cause_ = ReadOnlyCause::LockLost;
    lock_.reset();
    if (setWritable) setWritable(false);
    return false;
}

void AcrlOptions::ReleaseWriterLock() {
    if (!holder_) return;
    holder_ = false;
    // Given up after the row, also when writing the row fails: the next instance then finds the row at 1
    // and the lock free, and takes the flag over.
    const std::unique_ptr<btrieve::HolderLock> lock = std::move(lock_);
    int value = 0;
    // value starts at 0, so a missing row is left alone, as is a row already at 0.
    if (FindOption(options_, kOptSemaphore, value) && value != 0) {
        options_.Edit();
        try {
            options_.FieldByName("OPTValue")->SetAsInteger(0);
            options_.Post();
        } catch (...) {
            options_.Cancel();
            throw;
        }
    }
}

void AcrlOptions::GetHoursFormat(std::string& mask, double value) const {
    if (digit_ == 0 || value == 0) {
        mask = "0";
        return;
    }
    // Example: DIGIT 2 gives "0.00".
    mask = "0." + std::string(static_cast<size_t>(digit_), '0');
}

void AcrlOptions::ShowOptions(OptionValues& values) {
    int v = 0;
    // Row to boxes: 0 checks Active only, 1 checks Inactive only, and 2 or any other value checks
    // both.
    if (FindOption(options_, kOptEmployee, v)) {
        values.active = v != 1;
        values.inactive = v != 0;
    }
    if (FindOption(options_, kOptDigit, v)) values.digit = v;
    // Unlike the rows below, any nonzero value reads as unchecked.
    if (FindOption(options_, kOptBonus, v)) values.bonusFromDate = v == 0;
    if (FindOption(options_, kOptTimeEmployed, v) && (v == 0 || v == 1)) values.activeTimeOnly = v == 0;
    if (FindOption(options_, kOptLog, v) && (v == 0 || v == 1)) values.logDisabled = v == 0;
    if (FindOption(options_, kOptNonUsedHours, v) && (v == 0 || v == 1)) values.payNonUsedHours = v == 0;
}

bool AcrlOptions::WriteRow(const char* name, int value) {
    int old = 0;
    // A missing row is not created: nothing is written and false is returned.
    if (!FindOption(options_, name, old)) return false;
    options_.Edit();
    options_.FieldByName("OPTValue")->SetAsInteger(value);
    options_.Post();
    return true;
}

OptionValues AcrlOptions::WriteOptions(OptionValues values) {
    if (WriteRow(kOptDigit, values.digit)) digit_ = values.digit;

    // Boxes to row: both give 2, Inactive alone gives 1, and Active alone or none gives 0.
    int employee = 0;
    if (values.active && values.inactive)
        employee = 2;
    else if (values.inactive)
        employee = 1;
    else
        values.active = true;  // neither box: active only
    if (WriteRow(kOptEmployee, employee)) {
        employee_ = employee;
        if (employees_) {
            // EMPLOYEE 2 sets an empty filter text, so the set shows every employee.
            employees_->SetFilter(employee == 0 ? " ActInact = 0 " : employee == 1 ? " ActInact = 1 " : "");
            employees_->SetFiltered(true);
        }
    }
    // A checked box is stored as 0, the encoding ShowOptions reads back.
    WriteRow(kOptBonus, values.bonusFromDate ? 0 : 1);
    WriteRow(kOptTimeEmployed, values.activeTimeOnly ? 0 : 1);
    WriteRow(kOptLog, values.logDisabled ? 0 : 1);
    WriteRow(kOptNonUsedHours, values.payNonUsedHours ? 0 : 1);
    return values;
}

}  // namespace accruals
