/*
 * Compares a test's output byte for byte with a stored golden file. When HORALIS_UPDATE_GOLDEN is
 * exactly "1", it writes the output there instead and checks nothing.
 */
#include "platform/testing/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

void ExpectGoldenFile(const std::string& path, const std::string& actual) {
    if (const char* update = std::getenv("HORALIS_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // ASSERT stops the test here when the file is missing, so the comparison never runs against
    // empty text.
    ASSERT_TRUE(in) << "no golden file " << path;
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual) << "golden file " << path;
}

}  // namespace testsupport
