// The table viewer's picture, drawn rather than loaded: the splash window and the About box show it.
#pragma once

class QPixmap;

namespace tblview32 {

QPixmap ViewerPicture(int width, int height);

}  // namespace tblview32
