// The employee pick dialog "Select Employee": every employee of EMP_MASTER, active or not, one fixed-pitch
// line each, in the order of the column label last clicked (shown bold).
#pragma once

#include <QLabel>
#include <array>
#include <string>

#include "platform/db/TtbTable.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class ListBox;
}

namespace termsetup {

// EmpNo padded with blanks to 10, BagId padded with zeros to 9, LstName to 20 and FstName to 15, a blank
// between each.
std::string EmployeeLine(const std::string& empNo, const std::string& bagId, const std::string& lstName,
                         const std::string& fstName);

class TfrmSelEmp : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmSelEmp(QWidget* owner = nullptr);
    ~TfrmSelEmp() override;

    QLabel* Label1;  // "Employee ID"
    QLabel* Label2;  // "Badge ID"
    QLabel* Label3;  // "Last Name"
    QLabel* Label4;  // "First Name"
    ui::ListBox* ListBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    db::TtbTable tbTable1;

    // The chosen line's employee number (up to its first blank); empty without a choice.
    std::string SelectedEmpNo() const;

    void Label1Click() { SortBy(0); }
    void Label2Click() { SortBy(1); }
    void Label3Click() { SortBy(2); }
    void Label4Click() { SortBy(3); }
    void Button1Click();
    void ListBox1DblClick() { Button1Click(); }
    void FillEmployeeList();

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SortBy(int column);
    std::array<QLabel*, 4> labels_{};
};

}  // namespace termsetup
