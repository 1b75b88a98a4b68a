/*
 * Returns Courier New when it resolves to a fixed-pitch face, else the system's fixed font.
 */
#include "termsetup/vm4401/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace termsetup {

QFont FixedPitchFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

}  // namespace termsetup
