#include "tools/standins/FunctionKeyCompiler.h"

#include <algorithm>
#include <filesystem>

#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"

namespace standins {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBinFile = "FKEY.BIN";
constexpr const char* kErrFile = "FKEY.ERR";
constexpr const char* kWarning = "WARNING: stand-in compiler, source not compiled";

}  // namespace

std::string FunctionKeyImage(std::string_view source) {
    std::string image = kFunctionKeyMagic;
    // Takes at most 4096 minus the 8 magic bytes: from a 5,000-byte source, the first 4,088 bytes
    // are kept.
    image += source.substr(0, kFunctionKeyDataSize - image.size());
    // Pads a short source with zero bytes; the image is always exactly 4,096 bytes.
    image.resize(kFunctionKeyDataSize, '\0');
    return image;
}

std::vector<std::string> FunctionKeyErrors(std::string_view source) {
    std::vector<std::string> errors;
    int number = 0;
    while (!source.empty()) {
        // find gives npos for the last line when it has no newline, so min makes the line end at
        // the end of the source.
        const size_t end = std::min(source.find('\n'), source.size());
        std::string_view line = source.substr(0, end);
        // Capped at the size so the last line empties the source and ends the loop; a final
        // newline therefore adds no extra empty line.
        source.remove_prefix(std::min(end + 1, source.size()));
        // A CR LF ending counts the same as LF, so the CR is not part of the line that is checked.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        const std::string prefix = "ERROR line " + std::to_string(number) + ": ";
        // One line can yield both errors, each with the same line number counted from 1.
        if (std::count(line.begin(), line.end(), '"') % 2 != 0) errors.push_back(prefix + "unbalanced double quote");
        if (line.substr(0, 6) == "#ERROR") errors.push_back(prefix + "line marked #ERROR");
    }
    return errors;
}

CompileResult CompileFunctionKeys(const std::string& sourcePath) {
    CompileResult result;
    const fs::path source = win::MapPath(sourcePath);
    const fs::path folder = source.parent_path();
    result.note = "folder " + folder.string() + ", ";
    try {
        // An empty result means the source could not be read, which gives status 2.
        const auto text = win::ReadFileContents(source.string());
        if (!text) {
            result.status = 2;
            result.note += "no source " + source.filename().string();
            return result;
        }
        const auto errors = FunctionKeyErrors(*text);
        std::error_code ec;
        if (errors.empty()) {
            // The new image is written before the old report is removed; a failed or unneeded
            // removal is ignored through ec.
            win::WriteFileAtomic((folder / kBinFile).string(), FunctionKeyImage(*text));
            fs::remove(folder / kErrFile, ec);
            result.note += source.filename().string() + " compiled";
            return result;
        }
        std::string report;
        // The report uses CR LF line ends, with the warning as its last line.
        for (const auto& line : errors) report += line + "\r\n";
        report += std::string(kWarning) + "\r\n";
        win::WriteFileAtomic((folder / kErrFile).string(), report);
        fs::remove(folder / kBinFile, ec);
        result.status = 1;
        result.note += source.filename().string() + " not compiled, " + std::to_string(errors.size()) + " errors";
    } catch (const std::exception& e) {
        result.status = 2;
        result.note += e.what();
    }
    return result;
}

}  // namespace standins
