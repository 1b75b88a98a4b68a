// The employee dialog (caption "Employee"): the employees that match the choices of the range dialog
// it belongs to, several selectable, with "OK", "Cancel" and "Select All". The list persists while the
// range dialog lives; the range dialog empties it when the choices change, and the next showing rebuilds
// it with every item selected.
#pragma once

#include <QPushButton>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/controls/ListBox.h"

namespace selection {

// Where the employee dialog gets its items: the range dialog that it belongs to.
class TEmployeeSource {
public:
    virtual ~TEmployeeSource() = default;
    // Employee items ("EmpNo  ShtName") that pass the range dialog's choices, in EMP_MASTER order.
    virtual std::vector<std::string> MatchingEmployeeItems() = 0;
};

class TFEmployee : public ui::TForm {
    Q_OBJECT

public:
    explicit TFEmployee(QWidget* owner = nullptr);

    ui::ListBox* ListEmployee;
    QPushButton* BBOK;
    QPushButton* BBCancel;
    QPushButton* BSelEmp;

    // The range dialog whose choices fill the list; set by the range dialog.
    void SetSource(TEmployeeSource* source) { source_ = source; }
    TEmployeeSource* Source() const { return source_; }

    std::vector<std::string> Items() const;
    std::vector<std::string> SelectedItems() const;
    bool HasItems() const { return ListEmployee->Count() > 0; }
    void ClearList() { ListEmployee->Clear(); }

    // True when a selected item's code equals the trimmed code.
    static bool IsSelected(const std::string& code, const ui::ListBox& listBox);

    void BBOKClick();
    void BBCancelClick();
    void BSelEmpClick();

protected:
    void FormShow() override;

private:
    TEmployeeSource* source_ = nullptr;
};

}  // namespace selection
