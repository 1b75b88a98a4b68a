/*
 * Sets the About box's caption and labels, the product label ending with the Version/Ver value of
 * VM1000.ini.
 */
#include "dbtools/vm7740/TAboutBox.h"

#include <QLabel>

#include "platform/win/IniFile.h"

namespace vm7740 {

TAboutBox::TAboutBox() {
    SetCaption("About Bulkform Database Maintenance");
    const std::string version = win::TIniFile("VM1000.ini").ReadString("Version", "Ver", "");
    lblProduct->setText(QString::fromStdString("VM7740 Horalis Version  " + version));
    lblVersion->setText(QStringLiteral("Database Maintenance"));
}

}  // namespace vm7740
