// The Relays page's rules in plain code: the question before a bell schedule is deleted, and which of the
// page's controls are enabled by the relay-row edit and the state of the bell-schedule table.
#pragma once

#include <string>

#include "poller/app/PollerRules.h"

namespace poller {

// "Relay Schedule: " + name + the question of a delete that takes the schedule's rows with it.
std::string RelayScheduleDeleteQuestion(const std::string& name);

struct TRelaysInput {
    bool rowEditing = false;  // a relay row is being edited
    TTableState state = TTableState::Closed;
    bool editable = false;
    bool schedulesExist = false;
    bool detailsExist = false;
};

// The page's thirteen controls; apply is false in a state that changes nothing.
struct TRelaysEnabling {
    bool apply = false;
    bool recNew = false, recEdit = false, recSave = false, recCancel = false, recDelete = false;
    bool namePanel = false, navigator = false;
    bool rowNew = false, rowEdit = false, rowSave = false, rowCancel = false, rowErase = false;
    bool rowNavigator = false;
};
TRelaysEnabling RelaysEnabling(const TRelaysInput& in);

}  // namespace poller
