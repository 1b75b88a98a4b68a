// The About box of the terminal poller and the CMI application editor: the program's caption and label
// text, and on show the label followed by a blank and the suite's version (VM1000.ini [Version] "Ver").
#pragma once

#include <string>

#include "platform/ui/AboutBox.h"

namespace shared {

class TfrmAbout : public ui::TAboutBox {
    Q_OBJECT

public:
    TfrmAbout(QWidget* owner, const std::string& caption, const std::string& labelText);

protected:
    void FormShow() override;

private:
    std::string labelText_;
};

}  // namespace shared
