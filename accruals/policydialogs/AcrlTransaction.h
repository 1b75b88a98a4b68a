// One transaction over the data module's database ("Time & Attendance" of the session "Btrieve"): every
// accrual table a component of the module writes between construction and Commit joins it, and the
// destructor rolls back what was not committed, so that a step that raises leaves every table as it was.
// Inside a transaction that is already running the object joins it and leaves commit and rollback to the
// one that started it.
#pragma once

namespace db {
class TtbDatabase;
}

namespace accruals {

class TAccrualDataModule;

class AcrlTransaction {
public:
    explicit AcrlTransaction(TAccrualDataModule& dm);
    ~AcrlTransaction();
    AcrlTransaction(const AcrlTransaction&) = delete;
    AcrlTransaction& operator=(const AcrlTransaction&) = delete;

    void Commit();
    // Rolls back now; the components' pending inserts and edits are cancelled first and their rows re-read.
    void Rollback();

private:
    TAccrualDataModule& dm_;
    db::TtbDatabase& database_;
    bool owner_ = false;
    bool done_ = false;
};

}  // namespace accruals
