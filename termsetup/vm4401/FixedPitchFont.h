// The fixed-pitch font of the editor's column lists ("Courier New", or the system's fixed font where that
// face is missing), so that padded columns line up.
#pragma once

#include <QFont>

namespace termsetup {

QFont FixedPitchFont();

}  // namespace termsetup
