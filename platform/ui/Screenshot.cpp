#include "platform/ui/Screenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/rtl/Exception.h"
#include "platform/ui/CaptionCheck.h"

namespace ui {
namespace {

QPixmap Grab(QWidget& widget) {
    // A form that was never shown has no layout yet.
    widget.ensurePolished();
    if (!widget.isVisible() && widget.layout()) widget.layout()->activate();
    return widget.grab();
}

void SavePng(const QPixmap& pixmap, const std::string& path) {
    const QString target = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Tests running side by side may save the same picture: each writes its own part file, and the
    // rename makes whichever finishes last the picture, never a mix of two.
    const std::string part = path + "." + std::to_string(::getpid()) + ".part";
    if (!pixmap.save(QString::fromStdString(part), "PNG") || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        throw rtl::Exception("Cannot write the screenshot " + path);
    }
}

}  // namespace

void SaveWidgetPng(QWidget& widget, const std::string& path) { SavePng(Grab(widget), path); }

std::string SaveScreenshot(QWidget& widget, const std::string& name) {
    // Grabbing paints the grids, which note the headings they had to cut.
    const QPixmap pixmap = Grab(widget);
    std::string path;
    const char* folder = std::getenv("HORALIS_SCREENSHOTS");
    if (folder && *folder) {
        path = std::string(folder) + "/" + name + ".png";
        SavePng(pixmap, path);
    }
    if (const auto cuts = CutCaptions(widget); !cuts.empty())
        throw rtl::Exception("Captions cut on the screenshot " + name + ":\n" + DescribeCutCaptions(cuts));
    return path;
}

}  // namespace ui
