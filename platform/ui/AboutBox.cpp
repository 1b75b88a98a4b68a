#include "platform/ui/AboutBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace ui {

TAboutBox::TAboutBox(QWidget* owner) : TForm(owner) {
    imgIcon = new QLabel(this);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    imgIcon->setPixmap(icon.pixmap(32, 32));
    lblProduct = new QLabel(this);
    lblVersion = new QLabel(this);
    lblCopyright = new QLabel(this);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setDefault(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(imgIcon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(lblProduct, 0, 1);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(lblCopyright, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addStretch();
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    BindModalResult(btnOk, mrOk);
    SetCancelButton(btnOk);
    SetBorderStyle(bsDialog);
    resize(320, 150);
}

}  // namespace ui
