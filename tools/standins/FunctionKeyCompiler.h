// What the function-key compiler stand-in does with a menu source. The real compiler's language is not
// known here, so the stand-in checks only two rules of its own: every line holds an even number of double
// quotes, and no line begins with "#ERROR". Lines have no length limit.
//
// A source that passes gives "FKEY.BIN" beside it: exactly 4,096 bytes, the eight characters "FKEYSTUB", then
// the source's bytes (cut to 4,088), then zero bytes; an older "FKEY.ERR" there is removed. A source that does
// not gives "FKEY.ERR": one line "ERROR line n: <reason>" per bad line, then the line "WARNING: stand-in
// compiler, source not compiled"; an older "FKEY.BIN" is removed, so that no earlier menu can be sent. Both
// files are written to a temporary name and renamed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standins {

inline constexpr size_t kFunctionKeyDataSize = 4096;
inline constexpr const char* kFunctionKeyMagic = "FKEYSTUB";

// The 4,096 bytes of function-key data for a source that compiles (the empty source gives "Empty.bin").
std::string FunctionKeyImage(std::string_view source);

// The "ERROR line n: ..." lines of a source; empty when it compiles.
std::vector<std::string> FunctionKeyErrors(std::string_view source);

struct CompileResult {
    int status = 0;    // 0 compiled, 1 not compiled, 2 the source could not be read or the output written
    std::string note;  // the run-log note: the folder and what came of the source
};

// Compiles the source at `sourcePath` (Windows form, mapped through the installation root, or a Linux path)
// and writes the output beside it.
CompileResult CompileFunctionKeys(const std::string& sourcePath);

}  // namespace standins
