// A folder's files by a Windows mask, as a directory listing of the zip layer and the engine's folders of
// data files both take them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

// The names in a folder (Linux path) that match the Windows mask without regard to case and are not folders
// (a dangling link is kept), in the listing order of NameOrderLess.
std::vector<std::string> FolderFiles(const std::string& folder, std::string_view mask);

}  // namespace win
