/*
 * Single shared set of accepted command lines, built on first call.
 */
#include "schedule/app/CommandLines.h"

namespace schedule {

const ui::CommandLineForms& CommandLines() {
    static const ui::CommandLineForms forms("VM3370", {"", "P"});
    return forms;
}

}  // namespace schedule
