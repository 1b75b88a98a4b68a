// Reads of the accrual tables through cursors of their own. The data module's components are shared by every
// window and dialog of the program: a filter, range or position one of them leaves there would change what
// another reads. A reader that must see the table as stored opens its own cursor on the component's database
// (the same database component, so it reads inside a transaction the program has open) and leaves the shared
// component as it found it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace db {
class TtbTable;
}

namespace accruals {

// An open cursor of its own on the table of `component` (same session, database and table), in the order of
// `indexName` (the table's index 0 when empty), with no filter, range or master link.
std::unique_ptr<db::TtbTable> OwnCursor(const db::TtbTable& component, const std::string& indexName = "");
// The same on another table of `component`'s database.
std::unique_ptr<db::TtbTable> OwnCursor(const db::TtbTable& component, const std::string& tableName,
                                        const std::string& indexName);

// The pay codes of the policies (ACCRUAL_PAYCODES by its index 0, POLPolicyName + PAYPaycode) through a
// cursor of its own, opened once and kept for the object's life.
class AcrlPolicyPayCodes {
public:
    // `payCodes` is the data module's ACCRUAL_PAYCODES component; only its binding is used.
    explicit AcrlPolicyPayCodes(const db::TtbTable& payCodes);
    ~AcrlPolicyPayCodes();
    AcrlPolicyPayCodes(const AcrlPolicyPayCodes&) = delete;
    AcrlPolicyPayCodes& operator=(const AcrlPolicyPayCodes&) = delete;

    // Whether the policy holds the pay code.
    bool Has(const std::string& policy, const std::string& payCode);
    // The policy's pay codes, ascending and each once.
    std::vector<std::string> Of(const std::string& policy);
    // Stands on the policy's first pay code in key order and returns its row; nullptr when the policy has none.
    const db::TtbTable* First(const std::string& policy);

private:
    std::unique_ptr<db::TtbTable> cursor_;
};

}  // namespace accruals
