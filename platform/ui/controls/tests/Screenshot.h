// Saves a widget's picture into the folder named by HORALIS_SCREENSHOTS, so that forms and controls
// can be looked at after a test run.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>
#include <cstdlib>

namespace testsupport {

inline QString SaveScreenshot(QWidget& widget, const QString& name) {
    const char* folder = std::getenv("HORALIS_SCREENSHOTS");
    if (!folder || !*folder) return {};
    QDir().mkpath(QString::fromLocal8Bit(folder));
    const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(name + ".png");
    widget.grab().save(path);
    return path;
}

}  // namespace testsupport
