// VM1000: stand-in of the suite's main program, the menu window from which the suite's programs start.
// It records its run in the run log and runs until its window is closed (also by a WM_CLOSE posted to it).
#include "tools/standins/TfrmSuiteMenu.h"
#include "tools/standins/WindowStandin.h"

int main(int argc, char** argv) { return standins::RunWindowStandin<standins::TfrmSuiteMenu>(argc, argv, "VM1000"); }
