// The hand-written application files of testdata/ and the settings each was written from: what building
// must give byte for byte, and what reading it over the defaults must give back.
#pragma once

#include <string>
#include <vector>

#include "shared/cmi/CmiSettings.h"

namespace cmi::testing {

// The company name the golden files' main prompt carries.
inline constexpr const char* kGoldenCompany = "ACME";

struct GoldenFile {
    std::string name;      // file name in testdata/
    CmiSettings settings;  // what the file was written from
    CmiSettings readBack;  // reading the file over DefaultSettings(kGoldenCompany)
};

std::vector<GoldenFile> GoldenFiles();
const GoldenFile& Golden(const std::string& name);
// Linux path of a golden file.
std::string GoldenPath(const std::string& name);
// The bytes of a golden file.
std::string GoldenBytes(const std::string& name);

}  // namespace cmi::testing
