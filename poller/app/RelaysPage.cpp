#include "poller/app/RelaysPage.h"

#include "poller/app/LocationsPage.h"

namespace poller {

std::string RelayScheduleDeleteQuestion(const std::string& name) {
    return "Relay Schedule: " + name + "\n" + "Are you sure you want to delete this record," + "\n" +
           "all schedule data will be deleted as well? ";
}

TRelaysEnabling RelaysEnabling(const TRelaysInput& in) {
    TRelaysEnabling e;
    if (in.rowEditing) {
        // Only the row's own Save and Cancel; the row navigator stays with the rows.
        e.apply = true;
        e.rowSave = e.rowCancel = true;
        e.rowNavigator = true;
        return e;
    }
    // The schedule row's commands, navigator and name panel follow the locations' rule over the schedules.
    const TLocationsEnabling record = LocationsEnabling(in.state, in.schedulesExist, in.editable);
    e.apply = record.apply;
    e.recNew = record.recNew;
    e.recEdit = record.recEdit;
    e.recSave = record.recSave;
    e.recCancel = record.recCancel;
    e.recDelete = record.recDelete;
    e.navigator = record.navigator;
    e.namePanel = record.panels;
    if (in.state == TTableState::Browse) {
        e.rowNew = in.schedulesExist && in.editable;
        e.rowEdit = e.rowErase = in.detailsExist && in.editable;
        e.rowNavigator = true;
    }
    return e;
}

}  // namespace poller
