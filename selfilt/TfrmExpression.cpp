/*
 * Builds the expression-filter dialog, then drives it through one use. The constructor creates the
 * widgets and connects each click to a handler that inserts text at the editor's caret. FormCreate
 * loads the history drop-down from the registry and the name list from the names table.
 * FillFieldValues refills the values list from the fields table on each selection, opening and
 * closing the table inside each fill. Text passes between the editor's LF lines and CR LF strings
 * through the two helpers below. RunExpressionEditor runs creation, the modal loop, reading of the
 * text and destruction, in that order.
 */
#include "selfilt/TfrmExpression.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/db/TField.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/win/Registry.h"
#include "selfilt/FilterHistory.h"
#include "selfilt/UserTables.h"

namespace selfilt {

namespace {

// The number of name columns, Field1 to Field10, read from the names table; it also bounds the
// list index in FillFieldValues.
constexpr int kFieldCount = 10;

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb". The scan runs over UTF-8 bytes, which
// works because an LF byte never occurs inside a multibyte sequence.
std::string ToCrLf(const QString& text) {
    std::string result;
    for (char c : text.toStdString()) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

// Only CR LF pairs become LF, so a lone CR stays. For text that ToCrLf produced from the editor,
// this restores the editor's form.
QString FromCrLf(const std::string& text) {
    QString result = QString::fromStdString(text);
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return result;
}

// A value as a literal of the filter language: in single quotes, a quote inside doubled.
std::string QuotedValue(const std::string& value) {
    std::string quoted = "'";
    for (char c : value) {
        quoted += c;
        // A quote is written twice: O'Brien gives 'O''Brien'.
        if (c == '\'') quoted += '\'';
    }
    return quoted + "'";
}

}  // namespace

// Creates every widget as a child of the form, wires the handlers and lays the form out. The
// tables are only named here and are opened later.
TfrmExpression::TfrmExpression(QWidget* owner) : ui::TForm(owner) {
    setObjectName("frmExpression");
    SetClassName("TfrmExpression");
    SetCaption("User Defined Expression Filter");
    SetBorderStyle(ui::bsDialog);
    // A fixed dialog frame without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    cmbPastFilters = new ui::ComboBox(this, ui::ComboStyle::DropDown);
    cmbPastFilters->setObjectName("cmbPastFilters");
    memExpression = new QPlainTextEdit(this);
    memExpression->setObjectName("memExpression");

    struct ButtonDef {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* hint;
    };
    // Each entry fills the member pointer it names, so after the loop the twelve operator fields
    // point at their buttons. The entries' order is the row's order from left to right.
    const ButtonDef operators[] = {
        {&btnEqual, "btnEqual", "=", "Equal to"},
        {&btnGreaterThan, "btnGreaterThan", ">", "Greater than"},
        {&btnGreaterThanEqualTo, "btnGreaterThanEqualTo", ">=", "Greater than or Equal to"},
        {&btnLessThan, "btnLessThan", "<", "Less than"},
        {&btnLessThanEqualTo, "btnLessThanEqualTo", "<=", "Less than or Equal to"},
        {&btnNotEqualTo, "btnNotEqualTo", "<>", "Not Equal to"},
        {&btnAnd, "btnAnd", "AND", "Logical AND"},
        {&btnOr, "btnOr", "OR", "Logical Or"},
        {&btnOpenParen, "btnOpenParen", "(", ""},
        {&btnCloseParen, "btnCloseParen", ")", ""},
        {&btnInt, "btnInt", "ASINTEGER", "Integer function"},
        {&btnDate, "btnDate", "ASDATE", "Date function"},
    };
    auto* operatorRow = new QHBoxLayout;
    for (const ButtonDef& def : operators) {
        auto* button = new QPushButton(QString::fromLatin1(def.caption), this);
        button->setObjectName(def.name);
        // An empty hint, as on the parentheses, leaves the tooltip unset.
        if (*def.hint) button->setToolTip(QString::fromLatin1(def.hint));
        *def.button = button;
        // The lambda captures its own button, so one handler serves all twelve buttons and inserts
        // the caption of the button that was clicked.
        ui::Connect(button, &QPushButton::clicked, this, [this, button] { OnUpdateExpression(button); });
        operatorRow->addWidget(button);
    }

    lsbUserDefinedFields = new ui::ListBox(this);
    lsbUserDefinedFields->setObjectName("lsbUserDefinedFields");
    lsbUserDefinedFieldValues = new ui::ListBox(this);
    lsbUserDefinedFieldValues->setObjectName("lsbUserDefinedFieldValues");
    lsbUserDefinedFields->OnClick = [this] { lsbUserDefinedFieldsClick(); };
    lsbUserDefinedFields->OnDblClick = [this] { lsbUserDefinedFieldsDblClick(); };
    lsbUserDefinedFieldValues->OnDblClick = [this] { lsbUserDefinedFieldValuesDblClick(); };
    cmbPastFilters->OnChange = [this] { cmbPastFiltersChange(); };

    btnOk = new QPushButton("&Ok", this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    ui::Connect(btnOk, &QPushButton::clicked, this, &TfrmExpression::btnOkClick);
    ui::Connect(btnCancel, &QPushButton::clicked, this, &TfrmExpression::btnCancelClick);
    // Neither button is the default: Enter belongs to the editor.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // This step only sets the database, the table name and the read-only flag; nothing is opened
    // yet.
    PrepareUserTable(tbUserDefinedNames, kUserDefinedNames);
    PrepareUserTable(tbUserDefinedFields, kUserDefinedFields);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("User Defined Field:", this), 0, 0);
    lists->addWidget(new QLabel("Values:", this), 0, 1);
    lists->addWidget(lsbUserDefinedFields, 1, 0);
    lists->addWidget(lsbUserDefinedFieldValues, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbPastFilters);
    layout->addWidget(memExpression, 1);
    layout->addLayout(operatorRow);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(620, 440);
}

TfrmExpression::~TfrmExpression() = default;

std::string TfrmExpression::ExpressionText() const { return ToCrLf(memExpression->toPlainText()); }

void TfrmExpression::FormCreate() {
    // The registry object lives in registry_ until FormDestroy, which needs it to write the
    // history back.
    registry_ = std::make_unique<win::TRegistry>(win::HKEY_LOCAL_MACHINE);
    const std::vector<std::string> entries = LoadFilterHistory(*registry_);
    cmbPastFilters->Clear();
    for (const std::string& entry : entries) cmbPastFilters->AddItem(QString::fromStdString(entry));
    // With no entry selected and an empty edit text, the drop-down starts blank and the editor
    // stays empty.
    cmbPastFilters->SetItemIndex(-1);
    cmbPastFilters->SetText(QString());

    tbUserDefinedNames.Open();
    tbUserDefinedNames.First();
    // Only the first row of the names table is read, and each of its ten columns becomes one list
    // item, so list index i names column Field(i+1). An empty table leaves the list empty.
    if (!tbUserDefinedNames.IsEmpty()) {
        for (int n = 1; n <= kFieldCount; ++n)
            lsbUserDefinedFields->AddItem(
                QString::fromStdString(tbUserDefinedNames.FieldByName("Field" + std::to_string(n))->AsString()));
    }
    tbUserDefinedNames.Close();
    // No name is selected yet, so this call only clears the values list.
    FillFieldValues();
}

void TfrmExpression::FormDestroy() {
    // If FormCreate never created the registry object, nothing is written.
    if (!registry_) return;
    // The registry object goes with the form whether or not the write succeeds.
    std::unique_ptr<win::TRegistry> registry = std::move(registry_);
    SaveFilterHistory(*registry, HistoryEntries());
}

std::vector<std::string> TfrmExpression::HistoryEntries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < cmbPastFilters->Count(); ++i) entries.push_back(cmbPastFilters->Items(i).toStdString());
    return entries;
}

void TfrmExpression::FillFieldValues() {
    tbUserDefinedFields.Open();
    lsbUserDefinedFieldValues->Clear();
    const int chosen = lsbUserDefinedFields->ItemIndex();
    // An index of -1 (no selection) or 10 and above only clears the list, although the table is
    // still opened and closed.
    if (chosen >= 0 && chosen < kFieldCount) {
        // The list index maps to a column one higher: index 0 reads Field1, index 9 reads Field10.
        db::TField* field = tbUserDefinedFields.FieldByName("Field" + std::to_string(chosen + 1));
        for (tbUserDefinedFields.First(); !tbUserDefinedFields.Eof(); tbUserDefinedFields.Next()) {
            const QString value = QString::fromStdString(field->AsString());
            // Duplicates are dropped by searching the list, so values keep the order in which rows
            // first showed them. Each add costs a scan of the list.
            if (lsbUserDefinedFieldValues->IndexOf(value) < 0) lsbUserDefinedFieldValues->AddItem(value);
        }
    }
    tbUserDefinedFields.Close();
}

// QTextCursor::insertText replaces any selected text. CR LF in text becomes LF, so the editor
// holds plain LF lines.
void TfrmExpression::InsertAtCaret(const std::string& text) { memExpression->textCursor().insertText(FromCrLf(text)); }

void TfrmExpression::OnUpdateExpression(QPushButton* button) {
    // The AND button inserts " AND "; the blanks keep the token apart from the text around it.
    InsertAtCaret(" " + button->text().toStdString() + " ");
}

void TfrmExpression::lsbUserDefinedFieldsClick() { FillFieldValues(); }

void TfrmExpression::lsbUserDefinedFieldsDblClick() {
    // The list is refilled first so that the values match the name that was double-clicked.
    FillFieldValues();
    const int chosen = lsbUserDefinedFields->ItemIndex();
    if (chosen < 0) return;
    const std::string name = lsbUserDefinedFields->Items(chosen).toStdString();
    // An empty display name inserts nothing; Dept inserts [Dept].
    if (!name.empty()) InsertAtCaret("[" + name + "]");
}

void TfrmExpression::lsbUserDefinedFieldValuesDblClick() {
    const int chosen = lsbUserDefinedFieldValues->ItemIndex();
    if (chosen < 0) return;
    const std::string value = lsbUserDefinedFieldValues->Items(chosen).toStdString();
    // An empty value inserts nothing; any other value goes in as a quoted literal.
    if (!value.empty()) InsertAtCaret(QuotedValue(value));
}

void TfrmExpression::cmbPastFiltersChange() {
    // Only a choice of an entry changes the editor; text typed into the box itself changes nothing.
    const int chosen = cmbPastFilters->ItemIndex();
    if (chosen < 0 || cmbPastFilters->lineEdit()->isModified()) return;
    // History entries are kept with CR LF, as ExpressionText gives them, and are turned back into
    // LF lines for the editor.
    memExpression->setPlainText(FromCrLf(cmbPastFilters->Items(chosen).toStdString()));
}

// AddToFilterHistory works on a copy of the entries. Only the copy's size is compared with the
// drop-down: when the copy grew, the text goes to the top of the drop-down, which FormDestroy
// later saves. Any other change to the copy is not applied.
void TfrmExpression::btnOkClick() {
    std::vector<std::string> entries = HistoryEntries();
    const std::string text = ExpressionText();
    AddToFilterHistory(entries, text);
    if (entries.size() > static_cast<size_t>(cmbPastFilters->Count()))
        cmbPastFilters->insertItem(0, QString::fromStdString(text));
    // Setting the modal result ends ShowModal; RunExpressionEditor reads the text after that.
    SetModalResult(ui::mrOk);
}

void TfrmExpression::btnCancelClick() { SetModalResult(ui::mrCancel); }

bool RunExpressionEditor(std::string& text, QWidget* owner) {
    // A form whose creation fails is deleted without FormDestroy, as ui::Create does.
    std::unique_ptr<TfrmExpression> form(new TfrmExpression(owner));
    // DoCreate runs FormCreate. If it throws, the unique_ptr deletes the form on the way out and
    // DoDestroy is never reached.
    form->DoCreate();
    ui::TModalResult result = ui::mrNone;
    try {
        result = form->ShowModal();
    } catch (...) {
        // Freed in any case: the history is written, and an error of the modal run wins.
        try {
            form->DoDestroy();
        } catch (...) {
        }
        throw;
    }
    // The text is read before DoDestroy, while the editor still exists. It is read on Cancel too
    // but copied out only on OK.
    const std::string confirmed = form->ExpressionText();
    form->DoDestroy();  // an error writing the history leaves here; the form is deleted on the way out
    if (result != ui::mrOk) return false;
    text = confirmed;
    return true;
}

}  // namespace selfilt
