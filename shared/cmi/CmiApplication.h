// A CMI application file's records from the editor's settings and back.
//
// BuildApplication writes the records in their fixed order: the header, the validation tables the keys
// use ("9B"), the terminal settings ("6C"), the messages ("7C"), the fixed and access prompts, the prompt
// chain of every enabled key ("8C", each 33 characters) with its links ("1C"), the main prompt, the options
// ("2C") and the trailer. ReadApplication applies record after record to settings through ParseRecord, so
// a later record overrides an earlier one and what no record mentions keeps its value.
//
// Texts that cannot stand inside a record (a double quote would end it, a control character would split
// its line) are written as blanks, so every record keeps its length.
#pragma once

#include <string>
#include <vector>

#include "shared/cmi/CmiSettings.h"

namespace cmi {

// The source character of a prompt: keyboard "0", both "9", badge "1" with barcode input, "2" with
// magstripe input.
char SourceCode(PromptSource source, bool magstripe);

// The records of the file, without their quotes.
std::vector<std::string> BuildApplication(const CmiSettings& settings);

// Applies one record text to settings. False (settings unchanged) for a record that is rejected: an
// unknown kind, a record too short for what it sets, or a table or prompt whose entry length cannot be
// used (0, negative, or above 99). Records that are known and carry nothing are accepted.
bool ParseRecord(const std::string& record, CmiSettings& settings);

// Applies the record of every line that holds one, in file order. True when every record was accepted.
bool ReadApplication(const std::vector<std::string>& lines, CmiSettings& settings);

}  // namespace cmi
