#include "dbtools/vm7740/TfrmRestore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/RestoreGroups.h"
#include "dbtools/vm7740/TfrmDBOperation.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/Notebook.h"
#include "shared/TChkListBox.h"

namespace vm7740 {

namespace {

// A description box: framed and wrapped.
QLabel* DescriptionBox(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMinimumHeight(54);
    return label;
}

}  // namespace

TfrmRestore::TfrmRestore(TfrmDBOperation& operation, QWidget* owner) : ui::TForm(owner), operation_(operation) {
    SetCaption("Restore Horalis Database");
    SetBorderStyle(ui::bsDialog);
    Notebook1 = new ui::Notebook(this);
    const std::vector<TRestoreGroup>& groups = RestoreGroups();

    QWidget* main = Notebook1->AddPage(QStringLiteral("Main"));
    lstDatabaseTables = new shared::TChkListBox(main);
    lblDatabaseDescription = DescriptionBox(main);
    btnSelect = new QPushButton(QStringLiteral("&Select"), main);
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->addWidget(new QLabel(QStringLiteral("Database Tables"), main));
    mainLayout->addWidget(lstDatabaseTables, 1);
    auto* mainBottom = new QHBoxLayout;
    mainBottom->addWidget(lblDatabaseDescription, 1);
    mainBottom->addWidget(btnSelect, 0, Qt::AlignTop);
    mainLayout->addLayout(mainBottom);
    for (const TRestoreGroup& g : groups) lstDatabaseTables->AddItem(QString::fromUtf8(g.name));

    for (const TRestoreGroup& g : groups) {
        QWidget* page = Notebook1->AddPage(QString::fromUtf8(g.page));
        auto* list = new shared::TChkListBox(page);
        for (const TRestoreTable& t : g.tables) list->AddItem(QString::fromUtf8(t.label));
        QLabel* description = DescriptionBox(page);
        auto* back = new QPushButton(QStringLiteral("&Return"), page);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(new QLabel(QString::fromUtf8(g.caption), page));
        pageLayout->addWidget(list, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(description, 1);
        bottom->addWidget(back, 0, Qt::AlignTop);
        pageLayout->addLayout(bottom);
        lstTables.push_back(list);
        lblDescription.push_back(description);
        btnReturn.push_back(back);
        ui::Connect(back, &QPushButton::clicked, this, &TfrmRestore::btnReturnClick);
    }

    btnRestore = new QPushButton(QStringLiteral("&Restore"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Notebook1, 1);
    layout->addLayout(buttons);
    resize(460, 420);

    dlgBackupFile = new ui::TOpenDialog(this);
    dlgBackupFile->Filter = "Zip File|*.zip";
    dlgBackupFile->DefaultExt = "*.zip";

    // Every row of every list checked, the first one selected and described.
    std::vector<shared::TChkListBox*> lists{lstDatabaseTables};
    lists.insert(lists.end(), lstTables.begin(), lstTables.end());
    for (shared::TChkListBox* list : lists) {
        for (int i = 0; i < list->Count(); ++i) list->SetChecked(i, true);
        list->SetItemIndex(0);
        ShowDescription(*list);
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
    }

    ui::Connect(btnSelect, &QPushButton::clicked, this, &TfrmRestore::btnSelectClick);
    ui::Connect(btnRestore, &QPushButton::clicked, this, &TfrmRestore::btnRestoreClick);
    ui::Connect(btnCancel, &QPushButton::clicked, this, &TfrmRestore::btnCancelClick);
    SetCancelButton(btnCancel);
}

TfrmRestore::~TfrmRestore() = default;

bool TfrmRestore::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease) {
        auto* list = qobject_cast<shared::TChkListBox*>(watched);
        if (!list && watched->parent()) list = qobject_cast<shared::TChkListBox*>(watched->parent());
        // The press before the release has moved the selection already.
        if (list && type == QEvent::KeyRelease) chkListKeyUp(*list);
        if (list && type == QEvent::MouseButtonRelease) chkListMouseUp(*list);
    }
    return ui::TForm::eventFilter(watched, event);
}

void TfrmRestore::ShowDescription(const shared::TChkListBox& list) {
    const int row = list.ItemIndex();
    const std::vector<TRestoreGroup>& groups = RestoreGroups();
    if (&list == lstDatabaseTables) {
        lblDatabaseDescription->setText(row >= 0 && row < static_cast<int>(groups.size())
                                            ? QString::fromStdString(DescriptionText(groups[row].description))
                                            : QString());
        return;
    }
    for (size_t g = 0; g < lstTables.size(); ++g) {
        if (lstTables[g] != &list) continue;
        const auto& tables = groups[g].tables;
        lblDescription[g]->setText(row >= 0 && row < static_cast<int>(tables.size())
                                       ? QString::fromStdString(DescriptionText(tables[row].description))
                                       : QString());
    }
}

void TfrmRestore::chkListKeyUp(shared::TChkListBox& list) { ShowDescription(list); }

void TfrmRestore::chkListMouseUp(shared::TChkListBox& list) { ShowDescription(list); }

void TfrmRestore::btnSelectClick() {
    const int group = lstDatabaseTables->ItemIndex();
    if (group >= 0 && group < static_cast<int>(lstTables.size())) Notebook1->SetPageIndex(group + 1);
}

void TfrmRestore::btnReturnClick() { Notebook1->SetPageIndex(0); }

std::vector<std::string> TfrmRestore::RestoreList() const {
    std::vector<bool> groupChecked;
    std::vector<std::vector<bool>> rowChecked;
    for (size_t g = 0; g < lstTables.size(); ++g) {
        groupChecked.push_back(lstDatabaseTables->Checked(static_cast<int>(g)));
        std::vector<bool> rows;
        for (int r = 0; r < lstTables[g]->Count(); ++r) rows.push_back(lstTables[g]->Checked(r));
        rowChecked.push_back(std::move(rows));
    }
    return BuildRestoreList(groupChecked, rowChecked);
}

void TfrmRestore::btnRestoreClick() {
    const std::vector<std::string> list = RestoreList();
    dlgBackupFile->InitialDir = GetDataDirectory();
    if (dlgBackupFile->Execute()) {
        const auto [folder, name] = SplitPath(dlgBackupFile->FileName);
        operation_.Ops.SetOperation(opRestoreBackup, name, &list, folder);
        operation_.ShowModal();
    }
    Close();
}

void TfrmRestore::btnCancelClick() {
    SetModalResult(ui::mrCancel);
    Close();
}

}  // namespace vm7740
