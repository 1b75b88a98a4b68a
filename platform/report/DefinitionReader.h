// Reads a report definition file (docs/report-definitions.md) into a ReportDefinition, checking it
// whole: statements, attributes, expressions and their names, the tables' roles and links, groups
// and bands. A fault raises ECrpeError (ceDefinition) whose text is "<file>, line <n>: <reason>"; a
// file that cannot be read raises it with the file and the system's reason.
#pragma once

#include <memory>
#include <string>

#include "platform/report/ReportDefinition.h"

namespace report {

// `path` is the Linux path of the file; `shownName` is how the error texts name it.
std::unique_ptr<ReportDefinition> ReadDefinitionFile(const std::string& path, const std::string& shownName);
// The same from text (tests and the file reader).
std::unique_ptr<ReportDefinition> ReadDefinitionText(const std::string& text, const std::string& shownName);

// The folder part of a definition's table location, ending with a separator ("" for no location):
// a location ending with a separator, or without a dot in its last part, is a folder; otherwise it is
// a whole path and its folder is taken.
std::string LocationFolder(const std::string& location);

}  // namespace report
