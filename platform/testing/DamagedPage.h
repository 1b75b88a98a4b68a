// A data file with one damaged page, as a failing disk block leaves it: the file's header, its schema and
// its specification read, so the engine opens and stats it, and only a read that reaches the page (or the
// file's integrity check) meets the damage.
#pragma once

#include <string>

namespace testsupport {

// Overwrites the page header of one leaf page of the records' b-tree of the closed data file at the Linux path
// `path` (the right-most leaf: the root itself when it is one) with bytes that no page holds. Answers the
// page's number (from 1); fails the test and answers 0 when the file is no data file of the file format.
int DamageLeafPage(const std::string& path);

}  // namespace testsupport
