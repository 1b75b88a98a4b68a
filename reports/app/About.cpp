#include "reports/app/About.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/win/IniFile.h"

namespace reports {

TAboutBox::TAboutBox(QWidget* owner) : ui::TAboutBox(owner) {
    SetClassName("TAboutBox");
    SetCaption(" About this program");
    LabelProgram = new QLabel(QStringLiteral("Time Distribution Report\n\nVM6600"), this);
    lblProduct->setText(QStringLiteral("HORALIS for Windows"));
    btnOk->setText(QStringLiteral("OK"));
    // The program's label stands above the product and the version, right of the icon.
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->removeWidget(lblProduct);
    grid->removeWidget(lblVersion);
    grid->removeWidget(lblCopyright);
    lblCopyright->hide();
    grid->addWidget(LabelProgram, 0, 1);
    grid->addWidget(lblProduct, 1, 1);
    grid->addWidget(lblVersion, 2, 1);
    resize(320, 170);
}

void TAboutBox::FormCreate() {
    const std::string version = win::TIniFile("VM1000.ini").ReadString("Version", "Ver", "4.5");
    lblVersion->setText(QString::fromStdString("Version " + version));
}

}  // namespace reports
