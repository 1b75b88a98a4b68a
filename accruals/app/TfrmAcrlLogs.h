// TfrmAcrlLogs ("Accrual Log"): the accrual log's writer for the whole program and its viewer. Entries go
// through AddEntry to the day's file of the current prefix (AcrlLogWriter); the viewer shows a file's
// lines coloured by kind, finds warnings, errors and text, prints the file and shows the selected line in
// its status bar. Created once at start; every activation opens today's file of the current prefix, except the
// one that the window's own dialogs and boxes give back when they close.
#pragma once

#include <QColor>
#include <memory>
#include <string>
#include <vector>

#include "accruals/engine/AcrlLogSearch.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class TtbTable;
}

namespace ui {
class ListBox;
class MainMenu;
class MenuItem;
class StatusBar;
}  // namespace ui

namespace accruals {

class TfrmAcrlLogs : public ui::TForm {
    Q_OBJECT
public:
    // options: the data module's ACCRUAL_OPTIONS component, asked for "LOG" before every entry (may be null).
    explicit TfrmAcrlLogs(const std::string& accrualDataFolder, db::TtbTable* options = nullptr,
                          QWidget* owner = nullptr);
    ~TfrmAcrlLogs() override;

    void AddEntry(char kind, int code, const std::string& text) { writer_.AddEntry(kind, code, text); }
    void SetLogPrefix(const std::string& prefix) { writer_.SetLogPrefix(prefix); }
    const std::string& GetLogPrefix() const { return writer_.GetLogPrefix(); }
    AcrlLogWriter& Writer() { return writer_; }

    // Shows a file (Windows or Linux path) in the viewer.
    void ViewLogFile(const std::string& fileName);

    // Commands.
    void OpenLogFile1Click();
    void OpenTodaysLog1Click();
    void Close1Click();
    void Print1Click();
    void Find1Click();
    void FindKind(char kind, LogSearch search);
    void FullScreen1Click();
    void Standard1Click();
    void ChooseColor(QColor& color);

    // The selected line and its status-bar text.
    int SelectedLine() const;
    void SelectLine(int index);
    QString StatusText() const;

    QColor BackgroundColor{Qt::lightGray};
    QColor InformationColor{Qt::darkGreen};
    QColor WarningColor{Qt::yellow};
    QColor ErrorColor{Qt::red};

    QLineEdit* edtFileName = nullptr;
    QPushButton* sbOpen = nullptr;
    ui::ListBox* lstLog = nullptr;
    ui::StatusBar* StatusBar1 = nullptr;
    QWidget* pnlList = nullptr;
    std::unique_ptr<ui::MainMenu> MainMenu1;
    ui::MenuItem* File1 = nullptr;
    std::vector<QPushButton*> searchButtons;  // First/Prior/Next/Last Warning, then the same for errors
    QPushButton* btnClose = nullptr;

protected:
    void FormActivate() override;

private:
    void ShowLines(const std::vector<std::string>& lines);
    void Paint();
    void UpdateStatus();
    void SetSelectionTextColor(const QColor& color);
    // Runs a dialog or box of the window's own (open, print, find, colours, its messages) and answers its result.
    template <class Run>
    auto OwnDialog(Run&& run);

    AcrlLogWriter writer_;
    std::vector<std::string> lines_;
    int ownDialogs_ = 0;  // dialogs and boxes of the window's own now open
};

}  // namespace accruals
