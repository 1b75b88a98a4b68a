/*
 * Helpers for the zip tests: writing and reading files, listing folders, generating compressible
 * record data, building archives directly with libzip, and running external tools through QProcess
 * to check results without going through the layer.
 */
#include "ZipTestFiles.h"

#include <zip.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ziptest {

void WriteFile(const std::string& path, const std::string& contents) {
    // Creates missing parent folders so a test can write into a nested path in one call.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Names ListFolder(const std::string& folder) {
    Names names;
    // The error_code overload makes a missing folder give an empty list instead of throwing.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string RecordData(size_t size, int seed) {
    std::string data;
    data.reserve(size);
    for (int n = seed; data.size() < size; ++n) {
        char record[64];
        std::snprintf(record, sizeof record, "EMP%08d  SMITH     JOHN      %06d  0800 1700 DEPT%04d\n", n % 500, n % 97,
                      n % 13);
        data += record;
    }
    // The last record is cut so the result is exactly size bytes long.
    data.resize(size);
    return data;
}

void WriteRawArchive(const std::string& path, const std::vector<RawEntry>& entries) {
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) throw std::runtime_error("cannot create " + path);
    for (const RawEntry& e : entries) {
        // libzip neither copies nor frees the buffer (freep is 0), which works here because the
        // entries outlive the zip_close below.
        zip_source_t* s = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        // Raw names keep the bytes as given, so tests can store names that the layer itself would
        // not write.
        const zip_int64_t index = zip_file_add(za, e.name.c_str(), s, ZIP_FL_ENC_RAW);
        if (index < 0) throw std::runtime_error("cannot add " + e.name);
        // Flag 0 leaves the deflate level to libzip's default; STORE keeps the data uncompressed.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), e.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(za) < 0) throw std::runtime_error("cannot write " + path);
}

ToolResult RunTool(const std::string& program, const Names& arguments, const std::string& folder) {
    QProcess process;
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    process.setWorkingDirectory(QString::fromStdString(folder));
    // Merged channels put stderr into the output as well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(program), args);
    ToolResult result;
    // A tool that does not finish within 60 seconds yields a default ToolResult; a crash gives
    // exit code -1.
    if (!process.waitForFinished(60000)) return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAll().toStdString();
    return result;
}

Names ZipinfoNames(const std::string& archive) {
    // zipinfo -1 prints one stored name per line; empty lines are skipped.
    const ToolResult r = RunTool("zipinfo", {"-1", archive});
    Names names;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

Names EventLog::Completed() const {
    Names names;
    for (const Progress& p : progress)
        if (p.percent == 100) names.push_back(p.item);
    return names;
}

}  // namespace ziptest
