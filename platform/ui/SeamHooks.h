// Connects the seams of code without widgets (seams/) to this layer: error messages go to a message box
// (which an unattended run writes to standard error), the installed printers come from the printer object.
#pragma once

namespace ui {

// The application object calls it when it is made, so every program and test program that has one has the
// hooks, whichever of this layer's files its link pulled in. Installing them again changes nothing.
void InstallSeamHooks();

}  // namespace ui
