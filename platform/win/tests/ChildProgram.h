// Test helpers for the process tests: the helper program and library, bounded waits on the event loop.
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <string>

namespace wintest {

inline std::string ChildPath() { return HORALIS_WIN_TEST_CHILD; }
inline std::string LibraryPath() { return HORALIS_WIN_TEST_LIBRARY; }

// A command line that runs the helper program with the given arguments (the helper's path is a Linux path,
// quoted in case it holds blanks).
inline std::string ChildCommand(const std::string& arguments) { return "\"" + ChildPath() + "\" " + arguments; }

// Serves the event loop until the condition holds; false when it did not within the bound.
inline bool WaitUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }

inline void ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace wintest
