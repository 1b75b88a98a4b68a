// VM5590: stand-in of the suite's function-key compiler, started by the poller's menu download with the path
// of a menu source ("FKEY.TXT" in the programs' folder, in that folder's own form). It writes "FKEY.BIN" or
// "FKEY.ERR" beside the source (FunctionKeyCompiler.h: "FKEY.BIN" holds "FKEYSTUB", the source bytes and zero
// bytes, 4,096 in all), records its run in the run log and ends: 0 compiled, 1 not compiled, 2 no source given,
// the source unreadable or the output not written.
#include <cstdio>
#include <exception>

#include "tools/standins/FunctionKeyCompiler.h"
#include "tools/standins/RunLog.h"
#include "platform/win/Paths.h"

int main(int argc, char** argv) {
    if (win::ReportMissingInstallation("VM5590")) return 1;
    const auto arguments = standins::Arguments(argc, argv);
    standins::CompileResult result;
    if (argc != 2) {
        result.status = 2;
        result.note = "usage: VM5590 <menu source>";
    } else {
        result = standins::CompileFunctionKeys(argv[1]);
    }
    if (result.status != 0) std::fprintf(stderr, "VM5590: %s\n", result.note.c_str());
    return standins::FinishRun(arguments, result.note, result.status, 2);
}
