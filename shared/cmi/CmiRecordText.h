// The lines of a CMI application file and the record texts they hold. The application editor reads
// records through it and the poller downloads them through it, so both take the same texts from a file.
//
// A line holds a record when it begins with a double quote: the record text is what follows up to the next
// double quote, or to the end of the line when there is none. Other lines hold no record.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cmi {

// The record text of one line; nullopt when the line holds none.
std::optional<std::string> RecordText(const std::string& line);

// The record texts of the lines, in file order.
std::vector<std::string> RecordTexts(const std::vector<std::string>& lines);

// The lines of a file's contents: split at CR LF, LF or a lone CR; a last line without an end counts.
std::vector<std::string> SplitLines(const std::string& contents);

// A file's lines. Raises win::EFileError, naming the file, when it is missing or cannot be read.
std::vector<std::string> LoadLines(const std::string& path);

// Writes the records as lines (a double quote, the record, a double quote, CR LF), replacing the file
// whole; an error leaves an existing file as it was and raises win::EFileError naming the file.
void SaveRecords(const std::string& path, const std::vector<std::string>& records);

}  // namespace cmi
