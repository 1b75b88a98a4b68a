#include "poller/app/RelaysPage.h"

namespace poller {

std::string RelayScheduleDeleteQuestion(const std::string& name) {
    return "Relay Schedule: " + name + "\n" + "Are you sure you want to delete this record," + "\n" +
           "all schedule data will be deleted as well? ";
}

TRelaysEnabling RelaysEnabling(const TRelaysInput& in) {
    TRelaysEnabling e;
    if (in.rowEditing) {
        // Only the row's own Save and Cancel; the row navigator is left as it is.
        e.apply = true;
        e.rowSave = e.rowCancel = true;
        e.rowNavigator = true;
        return e;
    }
    switch (in.state) {
        case TTableState::Browse:
            e.apply = true;
            e.navigator = true;
            e.recNew = in.editable;
            e.recEdit = e.recDelete = in.schedulesExist && in.editable;
            e.rowNew = in.schedulesExist && in.editable;
            e.rowEdit = e.rowErase = in.detailsExist && in.editable;
            e.rowNavigator = true;
            break;
        case TTableState::Edit:
        case TTableState::Insert:
            e.apply = true;
            e.recSave = e.recCancel = e.namePanel = true;
            break;
        case TTableState::Closed:
        case TTableState::SetKey:
            e.apply = true;
            break;
    }
    return e;
}

}  // namespace poller
