// The command lines the schedule editor takes: nothing, or the suite menu's "P" (its launch guard looks at the
// menu's window, not at the command line).
#pragma once

#include "platform/ui/CommandLine.h"

namespace schedule {

const ui::CommandLineForms& CommandLines();

}  // namespace schedule
