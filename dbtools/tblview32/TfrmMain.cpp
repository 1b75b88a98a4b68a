/*
 * Main viewer window: database, table and index pickers above a grid and navigator bound through
 * one data source to one owned table, with commands to open, switch read-only mode, delete, find,
 * export and import. Each handler runs its body through Routine, which on the first uncaught
 * exception shows it, queues Close and makes every later Routine call do nothing. Choosing a
 * database fills the tables; choosing a table closes, renames and reopens the table and fills the
 * indexes. A checked read-only button means writable, asks for a password unless remembered, and
 * is dropped when a restored archive is in use or the file is damaged.
 */
#include "dbtools/tblview32/TfrmMain.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>
#include <optional>

#include "dbtools/tblview32/TableTransfer.h"
#include "dbtools/tblview32/TfrmAbout.h"
#include "dbtools/tblview32/TfrmConfirm.h"
#include "dbtools/tblview32/TfrmFind.h"
#include "dbtools/tblview32/TfrmPassword.h"
#include "dbtools/tblview32/TfrmSplash.h"
#include "dbtools/tblview32/ViewerRules.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/StringPadding.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TtbSession.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "shared/TFolderDialog.h"
#include "shared/archive/ArchivedSuite.h"
#include "shared/password/PasswordSetting.h"

namespace tblview32 {

namespace {

constexpr const char* kCaption = "TblView 32";
constexpr const char* kTextFilter = "Text files (*.txt)|*.TXT";

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Sets the Qt object name and returns the same widget, so a control is created, named and stored
// in one expression.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Replaces every item; in a list set sorted, the items take the list's order rather than the
// vector's.
void Fill(ui::ComboBox& list, const std::vector<std::string>& items) {
    list.Clear();
    for (const std::string& item : items) list.AddItem(Q(item));
}

std::vector<std::string> ItemsOf(const ui::ComboBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(S(list.Items(i)));
    return items;
}

}  // namespace

// The data source is tied to the table before the grid and navigator bind to it; settings_ is made
// later, in FormCreate, so nothing here reads settings.
TfrmMain::TfrmMain(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmMain");
    SetCaption(kCaption);
    tblMain_ = std::make_unique<db::TtbTable>();
    dsMain_ = std::make_unique<db::TDataSource>();
    dsMain_->SetDataSet(tblMain_.get());

    BuildMenu();
    BuildToolBar();
    grdMain = Named(new ui::TDBGrid(this), "grdMain");
    // Multi-select gives the grid the selected-row list that Delete, Select All and Search work
    // on.
    grdMain->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgConfirmDelete | ui::dgMultiSelect);
    grdMain->SetDataSource(dsMain_.get());
    stbMain = Named(new ui::StatusBar(this), "stbMain");
    stbMain->SetSimplePanel(true);
    prgImport = Named(new ui::ProgressBar(this), "prgImport");
    prgImport->setMaximumWidth(200);
    prgImport->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuMain->Bar());
    layout->addWidget(tlbMain);
    layout->addWidget(BuildTopPanel());
    layout->addWidget(grdMain, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(stbMain, 1);
    bottom->addWidget(prgImport);
    layout->addLayout(bottom);
    resize(640, 420);
}

TfrmMain::~TfrmMain() {
    // The controls let go of the table before it goes.
    grdMain->SetDataSource(nullptr);
    navMain->SetDataSource(nullptr);
}

void TfrmMain::BuildMenu() {
    mnuMain = std::make_unique<ui::MainMenu>(this);
    // Adapts a no-argument handler to the item's click callback and returns the item so it can be
    // kept in a member.
    auto add = [](ui::MenuItem* parent, const char* caption, auto handler) {
        ui::MenuItem* item = parent->Add(caption);
        item->OnClick = [handler](ui::MenuItem&) { handler(); };
        return item;
    };
    ui::MenuItem* file = mnuMain->Items().Add("&File");
    mniOpen = add(file, "&Open", [this] { mniOpenClick(); });
    mniReadOnly = add(file, "&Read Only", [this] { mniReadOnlyClick(); });
    file->Add("-");
    Export1 = add(file, "&Export...", [this] { Export1Click(); });
    Import1 = add(file, "Import", [this] { Import1Click(); });
    file->Add("-");
    Exit1 = add(file, "E&xit", [this] { Exit1Click(); });
    ui::MenuItem* edit = mnuMain->Items().Add("&Edit");
    mniDelete = add(edit, "&Delete", [this] { mniDeleteClick(); });
    mniDelete->SetShortCut(QKeySequence(Qt::Key_Delete));
    mniSelectAll = add(edit, "Select &All", [this] { mniSelectAllClick(); });
    mniSelectAll->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_A));
    ui::MenuItem* search = mnuMain->Items().Add("&Search");
    mniFind = add(search, "&Find", [this] { mniFindClick(); });
    mniFind->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mniFindNext = add(search, "Find &Next", [this] { mniFindNextClick(); });
    mniFindNext->SetShortCut(QKeySequence(Qt::Key_F3));
    ui::MenuItem* help = mnuMain->Items().Add("&Help");
    About1 = add(help, "&About...", [this] { About1Click(); });
}

void TfrmMain::BuildToolBar() {
    tlbMain = Named(new ui::ToolBar(this), "tlbMain");
    btnOpen = Named(tlbMain->AddButton("Open Table", "Open a table file"), "btnOpen");
    btnOpen->OnClick = [this] { mniOpenClick(); };
    // Checked means writable: SetCurrentTableInfo and btnReadOnlyClick pass the inverse to
    // SetReadOnly, and the menu's Read Only item shows the inverse too.
    btnReadOnly = Named(tlbMain->AddButton("Toggle ReadOnly", "Toggle read only mode"), "btnReadOnly");
    btnReadOnly->setCheckable(true);
    btnReadOnly->OnClick = [this] { btnReadOnlyClick(); };
    tlbMain->AddSeparator();
    btnSelectAll = Named(tlbMain->AddButton("Select All", "Select all records"), "btnSelectAll");
    btnSelectAll->OnClick = [this] { mniSelectAllClick(); };
    btnDelete = Named(tlbMain->AddButton("Delete", "Delete records"), "btnDelete");
    btnDelete->OnClick = [this] { mniDeleteClick(); };
    btnFind = Named(tlbMain->AddButton("Find", "Find a value"), "btnFind");
    btnFind->OnClick = [this] { mniFindClick(); };
    tlbMain->AddSeparator();
    navMain = Named(new ui::TDBNavigator, "navMain");
    // The navigator offers insert, edit, post, cancel and refresh only; moving, deleting and
    // finding go through the grid and the menus.
    navMain->SetVisibleButtons(ui::NavButtons({ui::nbInsert, ui::nbEdit, ui::nbPost, ui::nbCancel, ui::nbRefresh}));
    navMain->SetDataSource(dsMain_.get());
    tlbMain->AddControl(navMain);
}

QWidget* TfrmMain::BuildTopPanel() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    // Each list is a sorted drop-down list under a label whose buddy sends the label's & shortcut
    // to the list.
    auto addList = [&](int column, const char* caption, const char* name) {
        auto* list = Named(new ui::ComboBox(panel, ui::ComboStyle::DropDownList), name);
        list->SetSorted(true);
        list->setMinimumWidth(150);
        auto* label = new QLabel(caption, panel);
        label->setBuddy(list);
        grid->addWidget(label, 0, column);
        grid->addWidget(list, 1, column);
        return list;
    };
    cbxDatabases = addList(0, "&Database:", "cbxDatabases");
    cbxTables = addList(1, "&Table:", "cbxTables");
    cbxIndex = addList(2, "&Index:", "cbxIndex");
    cbxIndex->setMinimumWidth(200);
    // A database change cascades into cbxTablesChange, which opens the chosen table.
    cbxDatabases->OnChange = [this] { cbxDatabasesChange(); };
    cbxTables->OnChange = [this] { cbxTablesChange(); };
    cbxIndex->OnChange = [this] { cbxIndexChange(); };
    edtAltPath = Named(new QLineEdit(panel), "edtAltPath");
    edtAltPath->setMinimumWidth(120);
    btnAltPath = Named(new QPushButton("...", panel), "btnAltPath");
    btnAltPath->setFixedWidth(24);
    auto* altLabel = new QLabel("Alt. &Path:", panel);
    altLabel->setBuddy(edtAltPath);
    grid->addWidget(altLabel, 0, 3);
    auto* alt = new QHBoxLayout;
    alt->setSpacing(2);
    alt->addWidget(edtAltPath, 1);
    alt->addWidget(btnAltPath);
    grid->addLayout(alt, 1, 3);
    grid->setColumnStretch(3, 1);
    ui::Connect(btnAltPath, &QPushButton::clicked, this, &TfrmMain::btnAltPathClick);
    return panel;
}

QString TfrmMain::StatusText() const { return stbMain->SimpleText(); }

// Runs one handler body under a routine name and returns true only when the body finishes. On an
// exception it marks the window ended, calls OnEndedByError when set, shows the name with the
// message and queues Close; from then on every Routine call returns false without running its
// body. A nested call catches its own body's exception, so the outer body keeps running after it,
// but any Routine it reaches next does nothing.
bool TfrmMain::Routine(const char* declaration, const std::function<void()>& body) {
    // After an error has asked the program to end nothing more is done.
    if (endedByError_) return false;
    currentRoutine_ = declaration;
    try {
        body();
    } catch (const std::exception& error) {
        currentRoutine_ = "UNDEFINED";
        endedByError_ = true;
        if (OnEndedByError) OnEndedByError();
        ui::MessageDlg(std::string(declaration) + "\n" + error.what(), ui::mtError, {ui::mbOK});
        // Queued so that Close runs from the event loop once this handler and its callers have
        // unwound, after the message box.
        QMetaObject::invokeMethod(
            this, [this] { Close(); }, Qt::QueuedConnection);
        return false;
    }
    currentRoutine_ = "UNDEFINED";
    return true;
}

// ---- creation and showing -------------------------------------------------------------------------

void TfrmMain::FormCreate() {
    Routine("procedure TfrmMain.FormCreate(Sender: TObject);", [&] {
        // Every later handler dereferences settings_, so FormCreate must run before FormShow or
        // any command.
        settings_ = std::make_unique<win::TIniFile>(kSettingsFile);
        btnReadOnly->setChecked(false);
        edtAltPath->setText(Q(settings_->ReadString(kDatabaseSection, kAltPathKey, kDefaultAltPath)));
        ui::Application().OnActivate = [this] { OnActivate(); };
        // UpdateCommands runs on idle, so command states follow the table without each handler
        // updating them.
        ui::Application().OnIdle = [this](bool& done) {
            UpdateCommands();
            done = true;
        };
    });
}

void TfrmMain::FormDestroy() {
    // The application's handlers go also after an error has ended the routines: they point at this window.
    ui::Application().OnActivate = nullptr;
    ui::Application().OnIdle = nullptr;
    // As in the destructor, the controls are unbound before the table closes.
    grdMain->SetDataSource(nullptr);
    navMain->SetDataSource(nullptr);
    Routine("procedure TfrmMain.FormDestroy(Sender: TObject);", [&] { tblMain_->Close(); });
}

void TfrmMain::FormShow() {
    Routine("procedure TfrmMain.FormShow(Sender: TObject);", [&] {
        const std::vector<std::string> databases = db::Session().GetDatabaseNames();
        // Thrown into Routine: the error box appears and the window closes.
        if (databases.empty()) throw rtl::Exception("No databases defined in registry");
        Fill(*cbxDatabases, databases);
        const std::string saved = settings_->ReadString(kDatabaseSection, kNameKey, "");
        // InitialDatabaseIndex picks the entry from the saved name; the change handler is then
        // called directly to fill the tables and open the table.
        cbxDatabases->SetItemIndex(InitialDatabaseIndex(ItemsOf(*cbxDatabases), saved));
        cbxDatabasesChange();
        // Splash may be null when no splash screen was set.
        if (Splash) Splash->Hide();
    });
}

void TfrmMain::OnActivate() {
    Routine("procedure TfrmMain.OnActivate(Sender: TObject);", [&] {
        // Coming back from a restore of an archive, a writable viewer goes back to read-only mode, also with a
        // row being edited: that row was begun on the live data and is dropped, never posted.
        if (btnReadOnly->isChecked() && RefusedOnArchive()) return;
        // Only while browsing: a refresh would post (or drop) a row being edited, behind the user's back.
        if (tblMain_->State() != db::TDataSetState::dsBrowse) return;
        tblMain_->Refresh();
    });
}

// ---- the current table ----------------------------------------------------------------------------

bool TfrmMain::IsDatabaseSelected() {
    // Each of these three returns false when Routine does not run the body, since the result
    // starts false.
    bool selected = false;
    Routine("function TfrmMain.IsDatabaseSelected : Boolean;", [&] { selected = cbxDatabases->ItemIndex() >= 0; });
    return selected;
}

bool TfrmMain::IsTableSelected() {
    bool selected = false;
    Routine("function TfrmMain.IsTableSelected : Boolean;", [&] { selected = cbxTables->ItemIndex() >= 0; });
    return selected;
}

bool TfrmMain::IsIndexSelected() {
    bool selected = false;
    Routine("function TfrmMain.IsIndexSelected : Boolean;", [&] { selected = cbxIndex->ItemIndex() >= 0; });
    return selected;
}

void TfrmMain::SetCurrentTableInfo(const std::string& databaseName, const std::string& tableName,
                                   const std::string& indexName) {
    // Leaves the table closed under its new names; OpenCurrentTable opens it. Selected bookmarks
    // belong to the old table, so they are cleared before it closes.
    Routine("procedure TfrmMain.SetCurrentTableInfo(DatabaseName, TableName, IndexName: string);", [&] {
        grdMain->SelectedRows().Clear();
        tblMain_->Close();
        tblMain_->SetDatabaseName(databaseName);
        tblMain_->SetTableName(tableName);
        tblMain_->SetIndexName(indexName);
        // RefusedOnArchive may uncheck the button, so the mode on the next line is read after it:
        // with an archive in use, the table ends up read-only.
        if (btnReadOnly->isChecked()) RefusedOnArchive();
        tblMain_->SetReadOnly(!btnReadOnly->isChecked());
    });
}

std::string TfrmMain::ExtractTablePath(const std::string& errorText) {
    std::string path;
    Routine("function TfrmMain.ExtractTablePath(ErrorText: string): string;",
            [&] { path = tblview32::ExtractTablePath(errorText); });
    return path;
}

void TfrmMain::HandleOpenTableError(const std::string& errorText, bool alternative) {
    // Only a file-not-found error is retried: the table name becomes AlternativeTablePath of the
    // Alt. Path text and the failed path, and OpenCurrentTable(true) runs once. A failure of that
    // retry comes back with alternative set and only appends to the status, as in "Failed to open
    // X, Failed to open Y", so there is no second retry. Other errors are shown in a box.
    Routine("procedure TfrmMain.HandleOpenTableError(ErrorText: string; Alternative: Boolean);", [&] {
        if (!IsFileNotFoundText(errorText)) {
            ui::MessageDlg(errorText, ui::mtError, {ui::mbOK});
            return;
        }
        const std::string path = ExtractTablePath(errorText);
        if (alternative) {
            stbMain->SetSimpleText(stbMain->SimpleText() + Q(", Failed to open " + path));
            return;
        }
        stbMain->SetSimpleText(Q("Failed to open " + path));
        tblMain_->SetTableName(AlternativeTablePath(S(edtAltPath->text()), path));
        OpenCurrentTable(true);
    });
}

void TfrmMain::OpenCurrentTable(bool alternative) {
    // With alternative set, the status text from the first failed attempt is kept for the retry's
    // message.
    Routine("procedure TfrmMain.OpenCurrentTable(Alternative: Boolean);", [&] {
        cbxIndex->Clear();
        if (!alternative) stbMain->SetSimpleText(QString());
        try {
            tblMain_->Open();
        } catch (const db::EBtrieveError& error) {
            HandleOpenTableError(error.what(), alternative);
            return;
        }
        // A writable viewer choosing a table whose file is damaged opens it read-only.
        if (!tblMain_->ReadOnly()) RefusedOnDamage();
        std::vector<std::string> indexes = tblMain_->GetIndexNames();
        // The empty entry walks the table without an index name; the sorted list puts it first.
        if (!indexes.empty()) indexes.push_back("");
        Fill(*cbxIndex, indexes);
        // No index is selected, so cbxIndexChange does nothing until the user picks one.
        cbxIndex->SetItemIndex(-1);
    });
}

void TfrmMain::SetCurrentTableReadOnly(bool readOnly) {
    // An open table is closed, switched and reopened; a closed one is only switched and takes the
    // mode when it is next opened.
    Routine("procedure TfrmMain.SetCurrentTableReadOnly(ReadOnly: Boolean);", [&] {
        if (tblMain_->Active()) {
            tblMain_->Close();
            tblMain_->SetReadOnly(readOnly);
            tblMain_->Open();
        } else {
            tblMain_->SetReadOnly(readOnly);
        }
    });
}

// ---- the top panel --------------------------------------------------------------------------------

void TfrmMain::cbxDatabasesChange() {
    Routine("procedure TfrmMain.cbxDatabasesChange(Sender: TObject);", [&] {
        // The table list is cleared and cbxTablesChange called in every case, so with no database
        // selected only the search is reset and the table is left as it was.
        cbxTables->Clear();
        if (IsDatabaseSelected()) {
            const std::string database = S(cbxDatabases->Text());
            settings_->WriteString(kDatabaseSection, kNameKey, database);
            const std::vector<std::string> tables = db::Session().GetTableNames(database);
            Fill(*cbxTables, tables);
            // InitialTableIndex chooses from the saved table name for this database.
            cbxTables->SetItemIndex(
                InitialTableIndex(database, tables, settings_->ReadString(kDatabaseSection, kTableKey, "")));
        }
        cbxTablesChange();
    });
}

void TfrmMain::cbxTablesChange() {
    Routine("procedure TfrmMain.cbxTablesChange(Sender: TObject);", [&] {
        // Clearing the search disables Find Next until a new Find, since the old field may not
        // exist in the new table.
        searchField_.clear();
        searchText_.clear();
        if (IsDatabaseSelected() && IsTableSelected()) {
            settings_->WriteString(kDatabaseSection, kTableKey, S(cbxTables->Text()));
            // An empty index name opens the table without an index.
            SetCurrentTableInfo(S(cbxDatabases->Text()), S(cbxTables->Text()), "");
            OpenCurrentTable(false);
        }
    });
}

void TfrmMain::cbxIndexChange() {
    Routine("procedure TfrmMain.cbxIndexChange(Sender: TObject);", [&] {
        // A named index is switched on the open table; the empty entry needs the table closed and
        // reopened.
        if (!IsIndexSelected()) return;
        const std::string index = S(cbxIndex->Text());
        if (!index.empty()) {
            tblMain_->SetIndexName(index);
            return;
        }
        tblMain_->Close();
        tblMain_->SetIndexName("");
        // Reopened, the table may be the restored archive's copy: read-only then, as a table chosen anew.
        if (btnReadOnly->isChecked()) RefusedOnArchive();
        tblMain_->Open();
    });
}

void TfrmMain::btnAltPathClick() {
    Routine("procedure TfrmMain.btnAltPathClick(Sender: TObject);", [&] {
        shared::TFolderDialog dialog(this);
        dialog.SetDirectory(S(edtAltPath->text()));
        if (!dialog.Execute()) return;
        std::string folder = dialog.Directory();
        if (folder.empty()) return;
        // A trailing backslash is dropped unless the path is that one character, so "C:\DATA\" is
        // stored as "C:\DATA".
        if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
        edtAltPath->setText(Q(folder));
        settings_->WriteString(kDatabaseSection, kAltPathKey, folder);
    });
}

void TfrmMain::mniOpenClick() {
    Routine("procedure TfrmMain.mniOpenClick(Sender: TObject);", [&] {
        if (!IsDatabaseSelected()) {
            ui::MessageDlg("No database selected. Please select a database.", ui::mtWarning, {ui::mbOK});
            return;
        }
        ui::TOpenDialog dialog(this);
        dialog.Title = "Open Table";
        dialog.Filter = "Btrieve files (*.btr)|*.BTR";
        dialog.DefaultExt = "BTR";
        if (!dialog.Execute()) return;
        // Kept in its Windows form when it lies under the installation root.
        const std::string path = win::UnmapPath(dialog.FileName);
        // Asked only while the key reads true (the default); the dialog's check box writes the
        // same key, so unticking it skips the question on later opens.
        if (settings_->ReadBool(kViewerSection, kQueryOpenTableKey, true)) {
            auto confirm = ui::Create<TfrmConfirm>("Open " + path + " with the current database.", *settings_,
                                                   kViewerSection, kQueryOpenTableKey, this);
            if (confirm->ShowModal() != ui::mrYes) return;
        }
        SetCurrentTableInfo(S(cbxDatabases->Text()), path, "");
        OpenCurrentTable(false);
        // A path opened from disk is added to the table list when missing and then selected, so
        // the list shows what is open.
        if (cbxTables->IndexOf(Q(path)) < 0) cbxTables->AddItem(Q(path));
        cbxTables->SetItemIndex(cbxTables->IndexOf(Q(path)));
    });
}

// ---- read-only mode -------------------------------------------------------------------------------

void TfrmMain::btnReadOnlyClick() {
    Routine("procedure TfrmMain.btnReadOnlyClick(Sender: TObject);", [&] {
        // The button's check has already flipped when this runs: checked asks for writable mode,
        // unchecked for read-only.
        if (btnReadOnly->isChecked() && RefusedToWrite()) return;
        // Writable mode needs the password unless remembering it is on. A cancel or a wrong
        // password unchecks the button and leaves the table as it was, and a wrong one also turns
        // remembering off.
        if (btnReadOnly->isChecked() && !settings_->ReadBool(kViewerSection, kRememberPasswordKey, false)) {
            auto password = ui::Create<TfrmPassword>(settings_.get(), this);
            if (password->ShowModal() != ui::mrOk) {
                btnReadOnly->setChecked(false);
                return;
            }
            if (!shared::IsStoredPassword(shared::kTableViewerPassword, S(password->edtPassword->text()))) {
                btnReadOnly->setChecked(false);
                settings_->WriteBool(kViewerSection, kRememberPasswordKey, false);
                ui::MessageDlg("Invalid Password", ui::mtWarning, {ui::mbOK});
                return;
            }
            SetCurrentTableReadOnly(false);
            return;
        }
        // Reached when switching to read-only, or to writable with a remembered password.
        SetCurrentTableReadOnly(!btnReadOnly->isChecked());
    });
}

void TfrmMain::mniReadOnlyClick() {
    Routine("procedure TfrmMain.mniReadOnlyClick(Sender: TObject);", [&] {
        // The menu flips, the button takes the inverse and the button's handler applies it, so
        // both paths share the same checks; UpdateCommands re-syncs the menu at idle if the
        // handler unchecks the button.
        mniReadOnly->SetChecked(!mniReadOnly->Checked());
        btnReadOnly->setChecked(!mniReadOnly->Checked());
        btnReadOnlyClick();
    });
}

void TfrmMain::BackToReadOnly() {
    // Unchecked first so the command states and later handlers see read-only mode.
    btnReadOnly->setChecked(false);
    // A row being edited or inserted is dropped before the box; reopening the table read-only also drops a
    // cell's text not yet written into its field.
    if (tblMain_->Active()) tblMain_->Cancel();
    if (!tblMain_->ReadOnly()) SetCurrentTableReadOnly(true);
}

bool TfrmMain::RefusedOnArchive() {
    // Without a restored archive in use nothing changes, and the caller goes on.
    const std::optional<std::string> archive = shared::RestoredArchiveInUse();
    if (!archive) return false;
    BackToReadOnly();
    std::string text = shared::ArchiveRefusal(*archive, "no table is edited or imported into");
    // The refusal text is used as a sentence here, so its first letter is raised to upper case.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    ui::MessageDlg(text, ui::mtWarning, {ui::mbOK});
    return true;
}

bool TfrmMain::RefusedOnDamage() {
    // Only an open table has its file at hand; a table opened writable later is checked then (OpenCurrentTable).
    if (!tblMain_->Active()) return false;
    const std::string refusal = DamagedTableRefusal(tblMain_->FilePath());
    // An empty refusal means the file passed the check.
    if (refusal.empty()) return false;
    BackToReadOnly();
    ui::MessageDlg(refusal, ui::mtError, {ui::mbOK});
    return true;
}

void TfrmMain::UpdateCommands() {
    // The menu item reads the inverse of the button. Delete is allowed on a writable table that is
    // closed or has rows, Find needs rows, and Find Next also needs a field and a text from an
    // earlier Find. For example, an open, writable, empty table disables Delete, Find and Find
    // Next.
    mniReadOnly->SetChecked(!btnReadOnly->isChecked());
    const bool open = tblMain_->Active();
    const bool rows = open && !tblMain_->IsEmpty();
    const bool canDelete = !tblMain_->ReadOnly() && (!open || rows);
    mniDelete->SetEnabled(canDelete);
    btnDelete->setEnabled(canDelete);
    mniFind->SetEnabled(rows);
    btnFind->setEnabled(rows);
    mniFindNext->SetEnabled(rows && !searchField_.empty() && !searchText_.empty());
}

// ---- selecting and deleting -----------------------------------------------------------------------

void TfrmMain::mniSelectAllClick() {
    Routine("procedure TfrmMain.mniSelectAllClick(Sender: TObject);", [&] {
        grdMain->hide();
        grdMain->SelectedRows().SelectAll();
        grdMain->show();
        grdMain->setFocus();
    });
}

void TfrmMain::mniDeleteClick() {
    Routine("procedure TfrmMain.mniDeleteClick(Sender: TObject);", [&] {
        ui::TBookmarkList& rows = grdMain->SelectedRows();
        // With any rows selected, all of them are deleted; otherwise the current row is.
        const bool selected = rows.Count() > 0;
        const char* question = selected ? "Are you sure you want to delete the selected records?"
                                        : "Are you sure you want to delete the current record?";
        if (ui::MessageDlg(question, ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes) return;
        if (selected)
            rows.Delete();
        else
            tblMain_->Delete();
    });
}

// ---- find -----------------------------------------------------------------------------------------

void TfrmMain::mniFindClick() {
    Routine("procedure TfrmMain.mniFindClick(Sender: TObject);", [&] {
        auto find = ui::Create<TfrmFind>(*settings_, this);
        // The field list is filled before ShowModal, because the dialog selects its first entry on
        // showing.
        for (const std::string& name : tblMain_->GetFieldNames()) find->cbxFields->AddItem(Q(name));
        if (find->ShowModal() != ui::mrOk) return;
        searchField_ = S(find->cbxFields->Text());
        // The text is trimmed and upper-cased once here; Find Next reuses it with the stored
        // field.
        searchText_ = rtl::UpperCase(rtl::Trim(S(find->cbxFind->Text())));
        // A new search starts at the first row.
        tblMain_->First();
        Search();
    });
}

void TfrmMain::mniFindNextClick() {
    Routine("procedure TfrmMain.mniFindNextClick(Sender: TObject);", [&] {
        // At the end nothing happens and no message shows; otherwise stepping past the current row
        // keeps the last match from being found again.
        if (tblMain_->Eof()) return;
        tblMain_->Next();
        Search();
    });
}

void TfrmMain::Search() {
    // While SearchForward moves the table, the grid is hidden and the navigator detached; both are
    // restored on the error path too, before the exception goes on to Routine.
    grdMain->hide();
    navMain->SetDataSource(nullptr);
    bool found = false;
    try {
        found = SearchForward(*tblMain_, searchField_, searchText_);
    } catch (...) {
        navMain->SetDataSource(dsMain_.get());
        grdMain->show();
        throw;
    }
    navMain->SetDataSource(dsMain_.get());
    grdMain->show();
    if (!found) {
        ui::ShowMessage("Finished searching!");
        return;
    }
    // The found row becomes the only selected row, so a following Delete acts on it alone.
    grdMain->SelectedRows().Clear();
    grdMain->SelectedRows().SetCurrentRowSelected(true);
    grdMain->setFocus();
}

// ---- export and import ----------------------------------------------------------------------------

void TfrmMain::Export1Click() {
    Routine("procedure TfrmMain.Export1Click(Sender: TObject);", [&] {
        ui::TSaveDialog dialog(this);
        dialog.Title = "Export File";
        dialog.Filter = kTextFilter;
        dialog.DefaultExt = "TXT";
        dialog.Options |= ui::ofOverwritePrompt;
        // The table is checked after the dialog, so nothing is written when no table is open.
        if (!dialog.Execute() || !tblMain_->Active()) return;
        // MapPath turns the dialog's file name into the path the export writes to.
        const TExportResult result = ExportTable(*tblMain_, win::MapPath(dialog.FileName));
        ui::MessageDlg(ExportMessage(result), ui::mtInformation, {ui::mbOK});
    });
}

void TfrmMain::Import1Click() {
    Routine("procedure TfrmMain.Import1Click(Sender: TObject);", [&] {
        // The refusals run before the file dialog: first an archive in use, then a read-only open
        // table, then a damaged file.
        if (RefusedOnArchive()) return;
        if (tblMain_->Active() && tblMain_->ReadOnly()) {
            ui::MessageDlg("Sorry, but the table is currently in read only mode.", ui::mtWarning, {ui::mbOK});
            return;
        }
        if (RefusedOnDamage()) return;
        db::SetStringPaddedSpaces(true);
        ui::TOpenDialog dialog(this);
        dialog.Title = "Import File";
        dialog.Filter = kTextFilter;
        dialog.DefaultExt = "TXT";
        if (!dialog.Execute() || !tblMain_->Active()) return;
        grdMain->hide();
        navMain->SetDataSource(nullptr);
        // Runs on every way out of the handler, the refused-file return and an exception included,
        // so the grid and the navigator come back and the progress bar is hidden.
        struct Restore {
            TfrmMain& form;
            ~Restore() {
                form.grdMain->show();
                form.navMain->SetDataSource(form.dsMain_.get());
                form.prgImport->setVisible(false);
            }
        } restore{*this};
        const std::string file = win::MapPath(dialog.FileName);
        const std::vector<std::string> lines = ReadImportLines(file);
        prgImport->SetMin(0);
        // The maximum is at least 1, so an empty file still gives the bar a valid range.
        prgImport->SetMax(std::max<int>(1, static_cast<int>(lines.size())));
        prgImport->SetPosition(0);
        prgImport->Step = 1;
        prgImport->setVisible(true);
        TImportResult result;
        try {
            // Any exception other than EImportRefused goes on to Routine, which reports it and
            // ends the program.
            result = ImportLines(*tblMain_, lines, [this] {
                prgImport->StepIt();
                // Processing messages after each line keeps the window painting the progress
                // during a long import.
                ui::Application().ProcessMessages();
            });
        } catch (const EImportRefused& refused) {
            // A file that does not fit the table is the user's to mend; the program goes on.
            ui::MessageDlg(refused.what(), ui::mtError, {ui::mbOK});
            return;
        }
        // Error.Txt goes into the import file's folder: "/data/in.txt" gives "/data".
        if (!result.rejected.empty()) WriteErrorFile(file.substr(0, file.rfind('/')), result.rejected);
        ui::MessageDlg(ImportMessage(result), ui::mtInformation, {ui::mbOK});
    });
}

// ---- the rest -------------------------------------------------------------------------------------

void TfrmMain::Exit1Click() {
    Routine("procedure TfrmMain.Exit1Click(Sender: TObject);", [&] { Close(); });
}

void TfrmMain::About1Click() {
    Routine("procedure TfrmMain.About1Click(Sender: TObject);", [&] { ui::Create<TfrmAbout>(this)->ShowModal(); });
}

}  // namespace tblview32
