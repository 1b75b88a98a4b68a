// The sort dialog: the user moves fields from "Available Fields:" to "Field to sort by:" and orders them.
// It always opens with every field available and none chosen.
#pragma once

#include <QWidget>

#include "platform/ui/Form.h"
#include "platform/ui/ModalResult.h"
#include "schedule/SortCriteria.h"

class QLabel;
class QPushButton;

namespace ui {
class ListBox;
}

namespace schedule {

class TfrmSortCriteria : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmSortCriteria(QWidget* owner = nullptr);

    QLabel* lblAvailableFields;
    ui::ListBox* lsbAvailableFields;
    QLabel* lblSortBy;
    ui::ListBox* lsbSortBy;
    QPushButton* btnMoveToSort;
    QPushButton* btnMoveAllToSort;
    QPushButton* btnMoveToAvailable;
    QPushButton* btnMoveAllToAvailable;
    QPushButton* btnMoveUp;
    QPushButton* btnMoveDown;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // The chosen fields in their order.
    TSortCriteria Chosen() const;

    void btnMoveToSortClick();
    void btnMoveAllToSortClick();
    void btnMoveToAvailableClick();
    void btnMoveAllToAvailableClick();
    void btnMoveUpClick();
    void btnMoveDownClick();

protected:
    void FormCreate() override;
    void FormShow() override;
};

// Shows the dialog modally over the main window; on OK fills criteria with the chosen captions and
// numbers (emptied first in any case). Answers the modal result.
ui::TModalResult RunSortCriteriaDialog(TSortCriteria& criteria);

}  // namespace schedule

namespace schedule {

// The chooser the sort command hands to TSortEngine::ChooseAndSort: the dialog, true on OK.
inline bool ChooseSortCriteria(TSortCriteria& criteria) { return RunSortCriteriaDialog(criteria) == ui::mrOk; }

}  // namespace schedule
