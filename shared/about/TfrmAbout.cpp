/*
 * Sets the caption and label text when the box is built; each time it is shown, it reads the suite
 * version again from VM1000.ini and appends it to the label.
 */
#include "shared/about/TfrmAbout.h"

#include <QLabel>

#include "platform/win/IniFile.h"

namespace shared {

TfrmAbout::TfrmAbout(QWidget* owner, const std::string& caption, const std::string& labelText)
    : ui::TAboutBox(owner), labelText_(labelText) {
    SetClassName("TfrmAbout");
    SetCaption(caption);
    lblVersion->setObjectName("Label1");
    lblVersion->setText(QString::fromStdString(labelText));
}

void TfrmAbout::FormShow() {
    const std::string version = win::TIniFile("VM1000.ini").ReadString("Version", "Ver", "");
    lblVersion->setText(QString::fromStdString(labelText_ + " " + version));
}

}  // namespace shared
