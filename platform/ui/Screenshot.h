// Grabs a widget to a PNG so that a person can look at a form; works under the offscreen platform.
#pragma once

#include <string>

class QWidget;

namespace ui {

// Saves widget as <folder>/<name>.png, folder being HORALIS_SCREENSHOTS (tests set it to the build's
// screenshots folder). Returns the file's path, or "" when the variable is unset. Raises rtl::Exception
// when the file cannot be written, and, after saving, when a caption of the widget is cut (CaptionCheck.h).
std::string SaveScreenshot(QWidget& widget, const std::string& name);

// Saves widget as the given PNG file (written to a temporary name, then renamed).
void SaveWidgetPng(QWidget& widget, const std::string& path);

}  // namespace ui
