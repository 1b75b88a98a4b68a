/*
 * Builds the "Auto Process" window: the class name and title that other processes search for, and
 * one fixed label in a 300 by 100 frame.
 */
#include "tools/standins/TfrmAutoProcess.h"

#include <QLabel>
#include <QVBoxLayout>

namespace standins {

TfrmAutoProcess::TfrmAutoProcess() {
    SetClassName("TfrmAutoProcess");
    SetCaption(kAutoProcessTitle);
    setObjectName("frmAutoProcess");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Waiting for scheduled jobs.", this);
    label->setObjectName("lblState");
    layout->addWidget(label);
    resize(300, 100);
}

}  // namespace standins
