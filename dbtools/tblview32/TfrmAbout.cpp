/*
 * Builds the About dialog: a picture label above a row holding a standard icon and the OK button.
 * OK closes it through its modal result and is also the cancel button. The form filters the
 * picture's events, so a mouse release on the picture closes the dialog with OK as well.
 */
#include "dbtools/tblview32/TfrmAbout.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dbtools/tblview32/ViewerPicture.h"

namespace tblview32 {

TfrmAbout::TfrmAbout(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmAbout");
    SetCaption("About");
    SetBorderStyle(ui::bsDialog);
    imgAbout = new QLabel(this);
    imgAbout->setObjectName("imgAbout");
    imgAbout->setPixmap(ViewerPicture(300, 160));
    imgAbout->installEventFilter(this);
    imgIcon = new QLabel(this);
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    btnOK = new QPushButton("OK", this);
    btnOK->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgAbout, 0, Qt::AlignHCenter);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(imgIcon);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    layout->addLayout(bottom);
    BindModalResult(btnOK, ui::mrOk);
    SetCancelButton(btnOK);
    adjustSize();
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the release; every other event goes on to the base form's filter.
    if (watched == imgAbout && event->type() == QEvent::MouseButtonRelease) {
        SetModalResult(ui::mrOk);
        return true;
    }
    return ui::TForm::eventFilter(watched, event);
}

}  // namespace tblview32
