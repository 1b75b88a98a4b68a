// Files of this build and of its source tree as a test program finds them when it runs. A test names a helper
// program or a folder of expected files through these rather than through a path fixed when it was compiled,
// so that its compiled code is the same in every clone and the compiler cache can serve another clone's objects.
#pragma once

namespace testsupport {

// `relative` below the folder of the running program: the build's programs' folder, where every program,
// helper child and test program of the build is written (e.g. BuiltPath("poller_db_child")).
const char* BuiltPath(const char* relative);

// `relative` below the source tree the build was configured from (e.g. SourcePath("reports/core/tests/golden")).
const char* SourcePath(const char* relative);

}  // namespace testsupport
