/*
 * Maps each registered name to a number by its place in a process-wide list, offset by
 * kFirstFormat, and turns a number back into a private MIME type built from the name. A number
 * that was never registered gives no type, and every function treats it as an unknown format.
 */
#include "platform/ui/controls/PrivateClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

namespace ui {

namespace {

constexpr unsigned kFirstFormat = 0xC000;

QStringList& Names() {
    static QStringList names;
    return names;
}

QString MimeType(unsigned format) {
    const int index = static_cast<int>(format) - static_cast<int>(kFirstFormat);
    if (index < 0 || index >= Names().size()) return {};
    return "application/x-horalis-" + Names()[index];
}

}  // namespace

unsigned RegisterClipboardFormat(const QString& name) {
    int index = Names().indexOf(name);
    if (index < 0) {
        Names() << name;
        index = Names().size() - 1;
    }
    return kFirstFormat + static_cast<unsigned>(index);
}

bool SetClipboardData(unsigned format, const QByteArray& data) {
    const QString type = MimeType(format);
    if (type.isEmpty()) return false;
    auto* mime = new QMimeData;
    mime->setData(type, data);
    // The clipboard takes ownership of the QMimeData, and it replaces all the clipboard's previous
    // content.
    QGuiApplication::clipboard()->setMimeData(mime);
    return true;
}

bool HasClipboardFormat(unsigned format) {
    const QString type = MimeType(format);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // The type is checked as well, so an unregistered number answers false whatever the clipboard
    // holds.
    return !type.isEmpty() && mime && mime->hasFormat(type);
}

QByteArray GetClipboardData(unsigned format) {
    if (!HasClipboardFormat(format)) return {};
    return QGuiApplication::clipboard()->mimeData()->data(MimeType(format));
}

}  // namespace ui
