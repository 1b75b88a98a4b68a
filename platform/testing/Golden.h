// Golden files: a test's output compared with a file kept beside the tests.
#pragma once

#include <string>

namespace testsupport {

// Compares `actual` with the file at `path`; with HORALIS_UPDATE_GOLDEN=1 the file is rewritten instead.
void ExpectGoldenFile(const std::string& path, const std::string& actual);

}  // namespace testsupport
