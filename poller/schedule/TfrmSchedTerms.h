// TfrmSchedTerms, "Polling Schedule Terminal Assignments": the terminals of each location that a schedule
// covers (BIO_AUTO_SCHDET). It works on its own database connection, Work, inside one transaction that lasts
// as long as the dialog: "Ok" commits every change, "Cancel" rolls them all back, so other programs see the
// assignments only after "Ok" (and their writes to the table wait while the dialog is open).
#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>

#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Form.h"

class QObject;
class QPushButton;

namespace ui {
class ComboBox;
class ListBox;
}  // namespace ui

namespace poller {

class TfrmSchedule;

class TfrmSchedTerms : public ui::TForm {
    Q_OBJECT

public:
    TfrmSchedTerms(TfrmSchedule& schedule, QWidget* owner = nullptr);
    ~TfrmSchedTerms() override;

    ui::ComboBox* cbxSchedules;
    ui::ComboBox* cbxLocations;
    ui::ListBox* lstAvailable;
    ui::ListBox* lstSelected;
    QPushButton *btnAdd, *btnAddAll, *btnRemove, *btnRemoveAll, *btnOk, *btnCancel;

    db::TtbDatabase Work;
    db::TtbTable tblSchDet;  // BIO_AUTO_SCHDET on Work

    // Enables the four list buttons by the lists and the permission. Done is left as it is.
    void UpdateControls(QObject* sender, bool writable, bool& done);
    bool Changed() const { return changed_; }

    void cbxSchedulesChange();
    void cbxLocationsChange();
    void btnAddClick();
    void btnAddAllClick();
    void btnRemoveClick();
    void btnRemoveAllClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;
    void FormDestroy() override;

private:
    void FillTerminalLists();
    // Calls the action with the key (schedule, location, terminal) of each named terminal of the chosen
    // location; names the location does not hold are passed over.
    void ForEachNamedTerminal(const QStringList& names, const std::function<void(int32_t, int32_t, int32_t)>& action);
    void AddAssignments(const QStringList& names);
    void RemoveAssignments(const QStringList& names);
    static QStringList Names(const ui::ListBox& list, bool selectedOnly);

    TfrmSchedule& schedule_;
    bool changed_ = false;
    int availableCount_ = 0;
    int selectedCount_ = 0;
};

}  // namespace poller
