// The "Information Selection" page of the report-properties dialog: the report's title, its sections, the
// total format, and three sheets: the employee information fields (short or detail), the exceptions, and
// the labour-distribution fields in their order. The sheets of the exceptions and of the labour fields
// have a tab only while their section is on.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class PageControl;
class RadioGroup;
}  // namespace ui

namespace reports {

class TDlgEditProp;
class TListChooser;

class TPageInformation : public QWidget {
    Q_OBJECT

public:
    TPageInformation(TDlgEditProp& dialog, QWidget* parent);

    enum Sheet : int { shEmployee, shExceptions, shLabour };

    QLabel* LabelInformationTitle;
    QLabel* LabelTitle;
    QLineEdit* EditTitle;
    QCheckBox* CheckBoxAudit;
    QCheckBox* CheckBoxSignature;
    QCheckBox* CheckBoxLabour;
    QCheckBox* CheckBoxPunches;
    QCheckBox* CheckBoxReasons;
    ui::RadioGroup* RadioGroupTotal;
    ui::PageControl* PageControlSheets;
    // Employee information.
    TListChooser* ChooserFields;
    ui::RadioGroup* RadioGroupInfoType;
    // Punches and exceptions.
    TListChooser* ChooserExceptions;
    QCheckBox* CheckBoxIncludeExceptions;
    QCheckBox* CheckBoxOnlyWithExceptions;
    // Labour distribution.
    TListChooser* ChooserLabour;
    QPushButton* ButtonLabourUp;
    QPushButton* ButtonLabourDown;

    void ShowReportInformation();
    void FillInformationFields();
    void FillExceptions();
    void ShowSectionSheets();
    void FillLabourFields();
    // The Selected lists into the model (not while the dialog fills its pages).
    void TakeInformation();
    void UpdateListButtons();
    // Empties the field, exception and labour lists (the dialog hides).
    void ClearLists();

    void RadioGroupInfoTypeClick();
    void CheckBoxLabourClick();
    void ButtonLabourUpClick();
    void ButtonLabourDownClick();

private:
    QWidget* BuildEmployeeSheet();
    QWidget* BuildExceptionsSheet();
    QWidget* BuildLabourSheet();
    void ConnectSection(QCheckBox* box, int section);
    void TakeInformationFields();
    void TakeExceptions();
    void TakeLabourFields();
    void ShiftLabour(int step);
    void ShowSheetTabs();

    TDlgEditProp& dialog_;
    bool showing_ = false;
};

}  // namespace reports
