#include "platform/ui/Screenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Exception.h"

namespace ui {

void SaveWidgetPng(QWidget& widget, const std::string& path) {
    // A form that was never shown has no layout yet.
    widget.ensurePolished();
    if (!widget.isVisible() && widget.layout()) widget.layout()->activate();
    const QPixmap pixmap = widget.grab();
    const QString target = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    const std::string part = path + ".part";
    if (!pixmap.save(QString::fromStdString(part), "PNG") || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        throw rtl::Exception("Cannot write the screenshot " + path);
    }
}

std::string SaveScreenshot(QWidget& widget, const std::string& name) {
    const char* folder = std::getenv("HORALIS_SCREENSHOTS");
    if (!folder || !*folder) return {};
    const std::string path = std::string(folder) + "/" + name + ".png";
    SaveWidgetPng(widget, path);
    return path;
}

}  // namespace ui
