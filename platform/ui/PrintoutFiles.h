// The files of printouts that go to PDF: a folder of the user's own and files made there that no one else
// can point elsewhere. The default folder lies in the shared temporary folder, where another local user
// could plant a folder or a link under a name known in advance; so the folder is checked to be a real
// folder owned by the user, and each file is created new (never an existing file or a link) before it is
// renamed to its final name in the same folder.
#pragma once

#include <string>

namespace ui {

// "<temporary folder>/horalis-printouts-<user name>".
std::string DefaultPrintoutFolder();

// Creates the folder when missing (mode 0700, its parents as usual). The default folder, whose name anyone
// can know, must then be a folder (not a link) of the user's own, and is closed to others when it is not;
// a folder the user configured is taken as it is. Raises rtl::Exception naming the folder.
void PreparePrintoutFolder(const std::string& folder, bool isDefault);

// A new, empty file "<name>.<six random characters>.part" in the folder, mode 0600, created exclusively
// without following links; the answer is its descriptor (open for writing) and path holds its path.
// Raises rtl::Exception naming the file.
int CreatePartFile(const std::string& folder, const std::string& name, std::string& path);

}  // namespace ui
