// The template window (form frmEditTemplates): the schedule templates of SCH_TEMPLATE with New, Edit and
// Delete. A template's shift is edited in the edit-day dialog in template mode, on a working day object
// of a placeholder employee. The table is opened and closed around each operation.
#pragma once

#include <QWidget>

#include "platform/db/TtbTable.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class ListView;
class ToolButton;
}  // namespace ui

namespace schedule {

class TfrmEditTemplates : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmEditTemplates(QWidget* owner = nullptr);

    ui::ToolButton* sbtNew;
    ui::ToolButton* sbtEdit;
    ui::ToolButton* sbtDelete;
    ui::ListView* lsvTemplates;
    QPushButton* btnOk;
    db::TtbTable tblTemplates;

    void sbtNewClick();
    void sbtEditClick();
    void sbtDeleteClick();
    void LoadTemplateList();

protected:
    void FormCreate() override;
    void FormShow() override;
};

// The employee number of the working day objects: one under which no real schedule rows exist.
inline constexpr const char* kTemplateEmployee = "e22";
inline constexpr const char* kTemplateExists = "Template already exists. Do you wish to overwrite?";

}  // namespace schedule
