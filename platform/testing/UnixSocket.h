// A Unix stream socket listening at a path, for the tests' stand-ins of servers and displays.
#pragma once

#include <string>

namespace testsupport {

// Listens at `path`, which must not exist yet; the socket is closed on exec. -1 when it cannot be made.
int ListenAt(const std::string& path, int backlog);

}  // namespace testsupport
