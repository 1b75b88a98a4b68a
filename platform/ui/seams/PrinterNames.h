// The installed printers as widget-free code sees them (a report's printer target, the report wizard's
// printer list). The class library's printer object supplies them once it is linked into the program;
// without it there are none.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

std::vector<std::string> InstalledPrinters();
void SetPrinterNamesSource(std::function<std::vector<std::string>()> source);

}  // namespace ui
