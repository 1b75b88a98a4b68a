// Headers that nearly every test program of code without widgets includes, compiled once per build.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// What a test names a helper program or a folder of expected files with (horalis_test_paths).
#include "../../platform/testing/BuildPaths.h"

#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
