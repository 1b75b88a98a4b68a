// TfrmExpression ("User Defined Expression Filter"): the dialog in which a user composes a filter over
// the user-defined fields. The editor starts empty; buttons insert operators and the two conversion
// functions at the caret, a double click inserts a field's display name in brackets or one of its values
// in quotes, and the drop-down offers the workstation's last 20 filters.
//
// FormCreate opens the history key (creating it) and loads the history, the ten display names of
// USER_DEFINED_NAMES and the (empty) values list; FormDestroy rewrites the history key from the list,
// after OK and Cancel alike. The tables are opened read-only for each fill and closed again.
#pragma once

#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TtbTable.h"
#include "platform/ui/Form.h"

class QPlainTextEdit;

namespace win {
class TRegistry;
}

namespace ui {
class ComboBox;
class ListBox;
}  // namespace ui

namespace selfilt {

class TfrmExpression : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmExpression(QWidget* owner = nullptr);
    ~TfrmExpression() override;

    // The editor's whole text, its lines separated by CR LF.
    std::string ExpressionText() const;

    void btnOkClick();
    void btnCancelClick();
    // The twelve operator and function buttons: a blank, the button's caption and a blank at the caret.
    void OnUpdateExpression(QPushButton* button);
    void lsbUserDefinedFieldsClick();
    void lsbUserDefinedFieldsDblClick();
    void lsbUserDefinedFieldValuesDblClick();
    void cmbPastFiltersChange();

    ui::ComboBox* cmbPastFilters = nullptr;
    QPlainTextEdit* memExpression = nullptr;
    QPushButton* btnEqual = nullptr;
    QPushButton* btnGreaterThan = nullptr;
    QPushButton* btnGreaterThanEqualTo = nullptr;
    QPushButton* btnLessThan = nullptr;
    QPushButton* btnLessThanEqualTo = nullptr;
    QPushButton* btnNotEqualTo = nullptr;
    QPushButton* btnAnd = nullptr;
    QPushButton* btnOr = nullptr;
    QPushButton* btnOpenParen = nullptr;
    QPushButton* btnCloseParen = nullptr;
    QPushButton* btnInt = nullptr;
    QPushButton* btnDate = nullptr;
    ui::ListBox* lsbUserDefinedFields = nullptr;
    ui::ListBox* lsbUserDefinedFieldValues = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    db::TtbTable tbUserDefinedNames;
    db::TtbTable tbUserDefinedFields;

protected:
    void FormCreate() override;
    void FormDestroy() override;

private:
    // The entries of the history drop-down, in list order.
    std::vector<std::string> HistoryEntries() const;
    void FillFieldValues();
    void InsertAtCaret(const std::string& text);

    std::unique_ptr<win::TRegistry> registry_;
};

// Shows the editor modally for one use and frees it, which rewrites the history. Returns true on OK with
// the editor's text in text (untouched otherwise). An error while the editor is created (the registry
// key or a table that cannot be opened) or while it is freed (the history that cannot be written) leaves
// here, after the editor has been freed.
bool RunExpressionEditor(std::string& text, QWidget* owner = nullptr);

}  // namespace selfilt
