/*
 * Implements the find dialog: Find fires OnFind inside Guard, and RunDialog builds a Qt dialog
 * whose Find Next button copies the edit and check boxes into FindText and Options before each
 * Find, for as many clicks as the user makes.
 */
#include "platform/ui/FindDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Guard.h"

namespace ui {

void TFindDialog::Find() {
    Guard([this] {
        if (OnFind) OnFind();
    });
}

TModalResult TFindDialog::RunDialog() {
    QDialog dialog(DialogParent());
    dialog.setWindowTitle(Title.empty() ? QStringLiteral("Find") : QString::fromStdString(Title));
    auto* edit = new QLineEdit(QString::fromStdString(FindText));
    auto* wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"));
    auto* matchCase = new QCheckBox(QStringLiteral("Match &case"));
    auto* up = new QCheckBox(QStringLiteral("Search &up"));
    wholeWord->setChecked(Options & frWholeWord);
    matchCase->setChecked(Options & frMatchCase);
    // Searching up is the absence of frDown, so the box starts checked whenever frDown is clear.
    up->setChecked(!(Options & frDown));
    auto* findNext = new QPushButton(QStringLiteral("&Find Next"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    findNext->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Fi&nd what:")));
    row->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(findNext);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(wholeWord);
    layout->addWidget(matchCase);
    layout->addWidget(up);
    layout->addLayout(buttons);
    // Each click stores the current entries before firing OnFind, so the handler reads this
    // click's text and options.
    Connect(findNext, &QPushButton::clicked, &dialog, [&] {
        FindText = edit->text().toStdString();
        // Options is rebuilt from the three boxes alone: unchecked "Search up" with "Match case"
        // gives frDown | frMatchCase.
        Options = (up->isChecked() ? 0u : frDown) | (wholeWord->isChecked() ? frWholeWord : 0u) |
                  (matchCase->isChecked() ? frMatchCase : 0u);
        Find();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.exec();
    // The result of exec is not consulted: however the dialog is closed, it answers mrOk, so
    // Execute reports true.
    return mrOk;
}

}  // namespace ui
