/*
 * Moves CMI application files between disk and record texts. LoadLines reads a file and cuts it
 * with SplitLines, RecordTexts keeps only the record lines' texts through RecordText, and
 * SaveRecords writes records back as quoted CR LF lines. A saved file loads back to the same texts
 * as long as no record holds a double quote or a line break.
 */
#include "shared/cmi/CmiRecordText.h"

#include "platform/win/AtomicFile.h"

namespace cmi {

std::optional<std::string> RecordText(const std::string& line) {
    if (line.empty() || line[0] != '"') return std::nullopt;
    const size_t close = line.find('"', 1);
    // close - 1 is the count of characters between the two quotes: for "\"T\" trailing", close is
    // 2, giving "T". A count of npos takes the rest of the line.
    return line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

std::vector<std::string> RecordTexts(const std::vector<std::string>& lines) {
    std::vector<std::string> records;
    for (const std::string& line : lines)
        if (std::optional<std::string> record = RecordText(line)) records.push_back(std::move(*record));
    return records;
}

std::vector<std::string> SplitLines(const std::string& contents) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // A CR directly followed by LF ends one line, not two.
            if (c == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> LoadLines(const std::string& path) {
    std::optional<std::string> contents = win::ReadFileContents(path);
    if (!contents)
        throw win::EFileError("Cannot open file \"" + path + "\". The system cannot find the file specified.");
    return SplitLines(*contents);
}

void SaveRecords(const std::string& path, const std::vector<std::string>& records) {
    std::string contents;
    for (const std::string& record : records) contents += '"' + record + "\"\r\n";
    win::WriteFileAtomic(path, contents);
}

}  // namespace cmi
