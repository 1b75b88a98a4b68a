// The range dialog `TFRange` of the terminal poller and the employee terminal settings editor (the basic
// variant): the four whole code tables, departments only those of ACCESS_DEPT for the logged-in user, and
// a list of employee numbers as the result. The caller creates the employee dialog first and hands it in.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls/Timer.h"
#include "shared/selection/TFRangeCore.h"

namespace selection::basic {

class TFRange : public TFRangeCore {
    Q_OBJECT

public:
    TFRange(TFEmployee& employee, QWidget* owner = nullptr);

    ui::Timer* tmr;

    void OKClick() { SetModalResult(ui::mrOk); }
    void CancelClick() { SetModalResult(ui::mrCancel); }
    // With no department to access: the warning, then the dialog ends with the abort result.
    void tmrTimer();

    // Appends the trimmed numbers of the active employees whose four codes are chosen and, when the
    // employee list holds items, who are selected there; in EMP_MASTER order.
    void GetSelectedEmployees(std::vector<std::string>& list) const;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;

private:
    bool hourglass_ = false;
};

}  // namespace selection::basic
