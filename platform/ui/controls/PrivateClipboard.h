// Clipboard formats of the suite's own: a format is registered by name and gets a number; data put
// on the clipboard under it are bytes that only our programs read back.
#pragma once

#include <QByteArray>
#include <QString>

namespace ui {

// The same name gives the same number within a process; numbers start above the standard formats.
unsigned RegisterClipboardFormat(const QString& name);
// Replaces the clipboard's content with the bytes under the format; false for an unknown format.
bool SetClipboardData(unsigned format, const QByteArray& data);
bool HasClipboardFormat(unsigned format);
// Empty when the clipboard holds nothing under the format.
QByteArray GetClipboardData(unsigned format);

}  // namespace ui
