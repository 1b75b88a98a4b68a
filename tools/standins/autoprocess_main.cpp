// AutoProcess: stand-in of the suite's outside scheduler window "Auto Process". It records its run in the
// run log and shows its window until the window is closed (the database maintenance program posts it a
// close request).
#include "tools/standins/TfrmAutoProcess.h"
#include "tools/standins/WindowStandin.h"

int main(int argc, char** argv) {
    return standins::RunWindowStandin<standins::TfrmAutoProcess>(argc, argv, "AutoProcess");
}
