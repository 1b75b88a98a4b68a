/*
 * About box of the schedule editor: the constructor sets its fixed texts, and FormCreate appends
 * the suite version read from VM1000.ini; an empty version leaves only a trailing space.
 */
#include "schedule/app/TfrmAbout.h"

#include <QLabel>

#include "platform/win/IniFile.h"

namespace schedule {

TfrmAbout::TfrmAbout(QWidget* owner) : ui::TAboutBox(owner) {
    SetClassName("TfrmAbout");
    SetCaption("About HorSchedule");
    lblProduct->setText("VM3370.EXE - HorSchedule");
    lblVersion->setText("Horalis Version");
}

void TfrmAbout::FormCreate() {
    const std::string version = win::TIniFile("VM1000.ini").ReadString("Version", "Ver", "");
    lblVersion->setText(lblVersion->text() + " " + QString::fromStdString(version));
}

}  // namespace schedule
