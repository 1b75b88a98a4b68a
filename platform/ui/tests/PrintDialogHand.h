// Works the system print dialog standing as a person would: chooses "Print to File", types the path into
// the file field key by key, and optionally a page range and a number of copies into their boxes, unticks
// "Collate", saves a screenshot of the dialog as filled in, and clicks Print. A dialog that is not what
// the test expects is closed unanswered. Header-only: tests of several folders link it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "platform/ui/Screenshot.h"

namespace testsupport {

struct TPrintDialogAnswer {
    QString file;                  // typed under "Print to File (PDF)"
    int fromPage = 0, toPage = 0;  // 0: "All" pages
    int copies = 0;                // 0: left as shown
    bool uncollate = false;
    std::string screenshot;  // name of the picture saved before Print is clicked ("" for none)
};

inline void TypeInto(QSpinBox* box, int value) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
}

// Answers the print dialog that opens next (queued: it acts once the dialog runs).
inline void AnswerPrintDialog(const TPrintDialogAnswer& answer) {
    QTimer::singleShot(0, [answer] {
        QPrintDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QPrintDialog*>(widget); shown && shown->isVisible()) dialog = shown;
        if (!dialog) {
            ADD_FAILURE() << "no print dialog is shown";
            return;
        }
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* print = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        const int toFile = printers ? printers->findText(QStringLiteral("Print to File (PDF)")) : -1;
        auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* collate = dialog->findChild<QCheckBox*>(QStringLiteral("collate"));
        if (toFile < 0 || !field || !print || !range || !from || !to || !copies || !collate) {
            ADD_FAILURE() << "the print dialog lacks the file field, the page range or the copies";
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(toFile);
        // The range, the copies and "Collate" lie under "Options >>", folded in when the dialog opens.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Options >>")) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, answer.file);
        if (answer.fromPage > 0) {
            QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(4, range->height() / 2));
            // The last page first, so that the first is never held below it.
            TypeInto(to, answer.toPage);
            TypeInto(from, answer.fromPage);
            TypeInto(to, answer.toPage);
        }
        if (answer.copies > 0) TypeInto(copies, answer.copies);
        if (answer.uncollate && collate->isChecked()) QTest::mouseClick(collate, Qt::LeftButton, {}, QPoint(4, 4));
        // The system's dialog, whose captions are not ours to check: saved as it stands.
        if (const char* pictures = std::getenv("HORALIS_SCREENSHOTS");
            pictures && *pictures && !answer.screenshot.empty())
            ui::SaveWidgetPng(*dialog, std::string(pictures) + "/" + answer.screenshot + ".png");
        QTest::mouseClick(print, Qt::LeftButton);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Print did not close the dialog";
            dialog->reject();
        }
    });
}

}  // namespace testsupport
