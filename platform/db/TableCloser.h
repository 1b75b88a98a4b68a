// TableCloser: closes the tables a step opened when the step ends, also when an error leaves it.
#pragma once

#include <initializer_list>
#include <vector>

namespace db {

class TtbTable;

// Closes each table (an inactive one is left alone) in the order given. A table that fails to close is
// passed over and the others are still closed: the step's own result, or its own error, is what its caller
// gets. Close only after the step's transaction was ended or rolled back; a close loses no row then.
class TableCloser {
public:
    explicit TableCloser(std::initializer_list<TtbTable*> tables);
    ~TableCloser();
    TableCloser(const TableCloser&) = delete;
    TableCloser& operator=(const TableCloser&) = delete;

private:
    std::vector<TtbTable*> tables_;
};

}  // namespace db
