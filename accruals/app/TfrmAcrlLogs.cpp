/*
 * Builds the log window and runs its commands. Every file shown goes through ViewLogFile to
 * ShowLines, which keeps the lines in lines_ and fills the list with the same lines at the same
 * indices. Searches therefore run over lines_, and their results select rows of the list. Paint
 * colours each row by its line's kind, and UpdateStatus keeps the status bar in step with the
 * selection. Each dialog and message box in this file runs through OwnDialog, so the activation it
 * gives back on closing does not reload today's log.
 */
#include "accruals/app/TfrmAcrlLogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>

#include "accruals/engine/AcrlOptions.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FindDialog.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/win/Paths.h"

namespace accruals {

TfrmAcrlLogs::TfrmAcrlLogs(const std::string& accrualDataFolder, db::TtbTable* options, QWidget* owner)
    : ui::TForm(owner), writer_(accrualDataFolder) {
    SetClassName("TfrmAcrlLogs");
    SetCaption("Accrual Log");
    // The lambda keeps the table pointer, so the table must stay alive for as long as this window
    // writes entries; with a null table no switch is handed to the writer.
    if (options) writer_.SetLoggingOn([options] { return IsLoggingOn(*options); });
    resize(640, 420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = std::make_unique<ui::MainMenu>(this);
    layout->setMenuBar(MainMenu1->Bar());
    File1 = MainMenu1->Items().Add("&File");
    File1->Add("&Open LogFile")->OnClick = [this](ui::MenuItem&) { OpenLogFile1Click(); };
    File1->Add("Open &Today's Log")->OnClick = [this](ui::MenuItem&) { OpenTodaysLog1Click(); };
    File1->Add("&Close")->OnClick = [this](ui::MenuItem&) { Close1Click(); };
    File1->Add("&Print")->OnClick = [this](ui::MenuItem&) { Print1Click(); };
    // Exit closes the window itself, while "&Close" above only empties the viewer.
    File1->Add("E&xit")->OnClick = [this](ui::MenuItem&) { Close(); };
    ui::MenuItem* edit = MainMenu1->Items().Add("&Edit");
    edit->Add("&Find")->OnClick = [this](ui::MenuItem&) { Find1Click(); };
    // The menu and the search buttons share FindKind; 'W' and 'E' are the kinds that Paint colours
    // as warnings and errors.
    edit->Add("Find Next &Warning")->OnClick = [this](ui::MenuItem&) { FindKind('W', LogSearch::Next); };
    edit->Add("Find P&rior Warning")->OnClick = [this](ui::MenuItem&) { FindKind('W', LogSearch::Prior); };
    edit->Add("Find Next &Error")->OnClick = [this](ui::MenuItem&) { FindKind('E', LogSearch::Next); };
    edit->Add("Find &Prior Error")->OnClick = [this](ui::MenuItem&) { FindKind('E', LogSearch::Prior); };
    ui::MenuItem* view = MainMenu1->Items().Add("&View");
    view->Add("&Full Screen")->OnClick = [this](ui::MenuItem&) { FullScreen1Click(); };
    view->Add("&Standard")->OnClick = [this](ui::MenuItem&) { Standard1Click(); };
    // Each item passes a reference to the member colour, so ChooseColor changes that field in
    // place.
    ui::MenuItem* colors = MainMenu1->Items().Add("&Options")->Add("&Colors");
    colors->Add("&Background")->OnClick = [this](ui::MenuItem&) { ChooseColor(BackgroundColor); };
    colors->Add("&Information")->OnClick = [this](ui::MenuItem&) { ChooseColor(InformationColor); };
    colors->Add("&Warning")->OnClick = [this](ui::MenuItem&) { ChooseColor(WarningColor); };
    colors->Add("&Error")->OnClick = [this](ui::MenuItem&) { ChooseColor(ErrorColor); };

    // The rows below the menu keep the list's margin from the window's edges.
    constexpr int kEdge = 4;
    auto* fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(kEdge, kEdge, kEdge, 0);
    edtFileName = new QLineEdit(this);
    edtFileName->setReadOnly(true);
    fileRow->addWidget(edtFileName);
    sbOpen = new QPushButton("...", this);
    sbOpen->setFixedWidth(28);
    connect(sbOpen, &QPushButton::clicked, this, [this] { OpenLogFile1Click(); });
    fileRow->addWidget(sbOpen);
    layout->addLayout(fileRow);

    pnlList = new QWidget(this);
    auto* listLayout = new QVBoxLayout(pnlList);
    listLayout->setContentsMargins(kEdge, 0, kEdge, 0);
    lstLog = new ui::ListBox(pnlList);
    // The list stays disabled while no file is shown; ShowLines enables it and Close1Click
    // disables it again.
    lstLog->setEnabled(false);
    lstLog->OnClick = [this] {
        SetSelectionTextColor(lstLog->palette().color(QPalette::Active, QPalette::HighlightedText));
        UpdateStatus();
    };
    // Keyboard moves and SelectLine both change the current row, so the status bar follows them as
    // well as clicks.
    connect(lstLog, &QListWidget::currentRowChanged, this, [this](int) { UpdateStatus(); });
    listLayout->addWidget(lstLog);
    layout->addWidget(pnlList, 1);

    // The error buttons' captions end in six blanks.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kEdge, 0, kEdge, 0);
    // The order here is the order of searchButtons: the four warning searches first, then the four
    // error searches.
    const std::pair<const char*, std::pair<char, LogSearch>> searches[] = {
        {"First Warning", {'W', LogSearch::First}},     {"Prior Warning", {'W', LogSearch::Prior}},
        {"Next Warning", {'W', LogSearch::Next}},       {"Last Warning", {'W', LogSearch::Last}},
        {"First Error      ", {'E', LogSearch::First}}, {"Prior Error      ", {'E', LogSearch::Prior}},
        {"Next Error      ", {'E', LogSearch::Next}},   {"Last Error      ", {'E', LogSearch::Last}}};
    for (const auto& [caption, search] : searches) {
        auto* button = new QPushButton(caption, this);
        const auto [kind, direction] = search;
        // Kind and direction are copied into the lambda, so each button keeps its own pair after
        // the loop ends.
        connect(button, &QPushButton::clicked, this, [this, kind, direction] { FindKind(kind, direction); });
        buttons->addWidget(button);
        searchButtons.push_back(button);
    }
    layout->addLayout(buttons);
    auto* closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(kEdge, 0, kEdge, kEdge);
    closeRow->addStretch();
    btnClose = new QPushButton("Close", this);
    BindModalResult(btnClose, ui::mrOk);
    closeRow->addWidget(btnClose);
    layout->addLayout(closeRow);

    StatusBar1 = new ui::StatusBar(this);
    StatusBar1->AddPanel(300);
    layout->addWidget(StatusBar1);
    // At construction the list has no rows, so this only sets the list's background colour.
    Paint();
}

TfrmAcrlLogs::~TfrmAcrlLogs() = default;

// The guard's destructor lowers the count again even when run throws. The result of run is
// returned unchanged, and it may be void, as it is for ShowMessage.
template <class Run>
auto TfrmAcrlLogs::OwnDialog(Run&& run) {
    ++ownDialogs_;
    struct Closed {
        int& dialogs;
        ~Closed() { --dialogs; }
    } closed{ownDialogs_};
    return run();
}

void TfrmAcrlLogs::FormActivate() {
    // A dialog or box of the window's own gives the activation back when it closes: the log shown stays.
    if (ownDialogs_ > 0) return;
    // Any other activation empties the viewer and opens today's file, so a prefix changed through
    // SetLogPrefix shows at the next activation.
    Close1Click();
    OpenTodaysLog1Click();
    lstLog->setFocus();
}

void TfrmAcrlLogs::ShowLines(const std::vector<std::string>& lines) {
    // lines_ and the list rows stay parallel: row i shows lines_[i]. Paint and the searches index
    // one by the other.
    lines_ = lines;
    lstLog->Clear();
    for (const std::string& line : lines_) lstLog->AddItem(QString::fromStdString(line));
    lstLog->setEnabled(true);
    Paint();
    UpdateStatus();
}

void TfrmAcrlLogs::ViewLogFile(const std::string& fileName) {
    edtFileName->setText(QString::fromStdString(fileName));
    // The edit box shows the name as given, while the file is read from the mapped path, so
    // Windows and Linux names both work.
    ShowLines(ReadLogLines(win::MapPath(fileName)));
}

void TfrmAcrlLogs::OpenLogFile1Click() {
    ui::TOpenDialog dialog(this);
    dialog.Filter = "Log files (*.log)|*.LOG|All Files (*.*)|*.*";
    dialog.InitialDir = win::MapPath(writer_.LogFolder());
    // Cancelling the dialog, or an empty file name, leaves the current view as it is.
    if (OwnDialog([&] { return dialog.Execute(); }) && !dialog.FileName.empty()) ViewLogFile(dialog.FileName);
}

void TfrmAcrlLogs::OpenTodaysLog1Click() { ViewLogFile(writer_.LogFileName(rtl::Now())); }

void TfrmAcrlLogs::Close1Click() {
    edtFileName->clear();
    lines_.clear();
    lstLog->Clear();
    lstLog->setEnabled(false);
}

void TfrmAcrlLogs::Print1Click() {
    const std::string fileName = edtFileName->text().toStdString();
    if (fileName.empty()) {
        File1->SetEnabled(false);
        return;
    }
    File1->SetEnabled(true);
    // The existence check uses the mapped path, the same one ViewLogFile reads from.
    if (!std::filesystem::exists(win::MapPath(fileName))) {
        OwnDialog([] { return ui::MessageDlg("File does not Exist", ui::mtInformation, {ui::mbOK}); });
        return;
    }
    ui::TPrintDialog dialog(this);
    if (!OwnDialog([&] { return dialog.Execute(); })) return;
    ui::TPrinter& printer = ui::Printer();
    printer.Title = fileName;
    printer.BeginDoc(dialog.Job());
    // The printout comes from the rows already shown, not from the file. ProcessMessages after
    // each line keeps the window responsive during a long print.
    for (int i = 0; i < lstLog->Count(); ++i) {
        printer.WriteLine(lstLog->Items(i).toStdString());
        ui::Application().ProcessMessages();
    }
    printer.EndDoc();
}

void TfrmAcrlLogs::Find1Click() {
    if (edtFileName->text().isEmpty()) {
        OwnDialog([] { ui::ShowMessage("No logfile is open."); });
        return;
    }
    ui::TFindDialog dialog(this);
    dialog.Options = ui::frDown;
    // The handler runs each time Find is pressed. It searches from the selected line, downward
    // when frDown is set and upward otherwise, and leaves the selection alone when nothing
    // matches. The dialog is captured by reference, which holds only while Execute runs.
    dialog.OnFind = [this, &dialog] {
        const int found = FindLogText(lines_, dialog.FindText, SelectedLine(), (dialog.Options & ui::frDown) != 0);
        if (found >= 0) SelectLine(found);
    };
    OwnDialog([&] { return dialog.Execute(); });
}

void TfrmAcrlLogs::FindKind(char kind, LogSearch search) {
    const int found = FindLogKind(lines_, kind, search, SelectedLine());
    if (found < 0) return;
    SelectLine(found);
    // The found row's text takes the kind's colour, for example yellow for a warning with the
    // default colours.
    SetSelectionTextColor(kind == 'W' ? WarningColor : ErrorColor);
}

void TfrmAcrlLogs::FullScreen1Click() {
    // Without a primary screen a 1024 by 768 area is assumed. The width follows the screen, the
    // height stays, and the list is 30 pixels narrower than the screen.
    const QRect screen =
        QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    move(0, 0);
    resize(screen.width(), height());
    pnlList->setFixedWidth(screen.width() - 30);
}

void TfrmAcrlLogs::Standard1Click() {
    // These are the constructed width of 640 and a list of 614, which is 26 pixels narrower.
    resize(640, height());
    pnlList->setFixedWidth(614);
}

void TfrmAcrlLogs::ChooseColor(QColor& color) {
    ui::TColorDialog dialog(this);
    dialog.Color = color;
    // A cancelled dialog keeps the old colour. Paint runs either way, so the rows and the
    // background always show the current colours.
    if (OwnDialog([&] { return dialog.Execute(); })) color = dialog.Color;
    Paint();
}

int TfrmAcrlLogs::SelectedLine() const { return lstLog->ItemIndex(); }

void TfrmAcrlLogs::SelectLine(int index) {
    lstLog->SetItemIndex(index);
    UpdateStatus();
}

QString TfrmAcrlLogs::StatusText() const { return StatusBar1->PanelText(0); }

void TfrmAcrlLogs::UpdateStatus() {
    StatusBar1->SetPanelText(0, QString::fromStdString(LogStatusText(SelectedLine(), lstLog->Count())));
}

void TfrmAcrlLogs::SetSelectionTextColor(const QColor& color) {
    QPalette palette = lstLog->palette();
    palette.setColor(QPalette::HighlightedText, color);
    lstLog->setPalette(palette);
}

void TfrmAcrlLogs::Paint() {
    QPalette palette = lstLog->palette();
    palette.setColor(QPalette::Base, BackgroundColor);
    lstLog->setPalette(palette);
    for (int i = 0; i < lstLog->Count(); ++i) {
        // Rows whose kind is not 'I', 'W' or 'E' take the palette's normal text colour.
        const char kind = LogLineKind(lines_[static_cast<size_t>(i)]);
        QListWidgetItem* item = lstLog->item(i);
        if (kind == 'I')
            item->setForeground(InformationColor);
        else if (kind == 'W')
            item->setForeground(WarningColor);
        else if (kind == 'E')
            item->setForeground(ErrorColor);
        else
            item->setForeground(palette.color(QPalette::Text));
    }
}

}  // namespace accruals
