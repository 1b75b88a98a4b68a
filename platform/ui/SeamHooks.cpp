/*
 * Fills the widget-free seams with this layer. Error messages get a query of whether the run is
 * unattended and an OK-only error box. Printer names and the print system's silence are read from
 * the printer object.
 */
#include "platform/ui/SeamHooks.h"

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Printer.h"
#include "platform/ui/seams/ErrorMessages.h"
#include "platform/ui/seams/PrinterNames.h"

namespace ui {

void InstallSeamHooks() {
    SetErrorMessageSink({[] { return Application().Unattended(); },
                         [](const std::string& message) { MessageDlg(message, mtError, {mbOK}); }});
    SetPrinterNamesSource([] { return Printer().Printers(); }, [] { return Printer().PrintSystemSilence(); });
}

}  // namespace ui
