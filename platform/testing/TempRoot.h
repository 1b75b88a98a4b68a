// A temporary installation root for one test: HORALIS_ROOT points at a fresh folder
// for the life of the object, and the previous value comes back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

class QTemporaryDir;

namespace testsupport {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    // Linux path of the root folder.
    const std::string& Path() const { return path_; }
    // Linux path of a file below the root, e.g. File("drive_c/WINDOWS/ODBC.INI").
    std::string File(const std::string& relative) const;
    // Writes text to a file below the root, creating its folders.
    void WriteFile(const std::string& relative, const std::string& text) const;
    // Reads a whole file below the root ("" when missing).
    std::string ReadFile(const std::string& relative) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// Fixture for tests that touch the installation root.
class RootTest : public ::testing::Test {
protected:
    TempRoot root;
};

}  // namespace testsupport
