#include "platform/db/TableCloser.h"

#include "platform/db/TtbTable.h"

namespace db {

TableCloser::TableCloser(std::initializer_list<TtbTable*> tables) : tables_(tables) {}

TableCloser::~TableCloser() {
    for (TtbTable* table : tables_) try {
            table->Close();
        } catch (...) {
            // Not passed on: it would hide the step's own error, or end the process during unwinding.
        }
}

}  // namespace db
