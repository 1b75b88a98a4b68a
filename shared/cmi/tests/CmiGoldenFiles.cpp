#include "shared/cmi/tests/CmiGoldenFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cmi::testing {

namespace {

CmiSettings Defaults() { return DefaultSettings(kGoldenCompany); }

GoldenFile DefaultsFile() {
    GoldenFile file{"defaults.cmi", Defaults(), Defaults()};
    file.readBack.dwnLabel = "VBK  ";
    return file;
}

// Barcode badges, date and 24-hour time, lock-in, F0 and a restricted F1 validated, access 60.
GoldenFile CaseR() {
    CmiSettings s = Defaults();
    s.date = true;
    s.time = true;
    s.hour24 = true;
    s.maxEmps = "210";
    s.maxJobs = "25";
    s.maxDepts = "15";
    s.maxCCs = "12";
    s.maxPayCodes = "30";
    s.maxSuper = "3";
    s.lockin = true;
    s.supervisor.validate = true;
    s.main.prompts[0].validate = true;
    s.mainAccess = "60";
    s.keys[0].enabled = true;
    s.keys[0].prompts[0].validate = true;
    s.keys[1].enabled = true;
    s.keys[1].restricted = true;
    s.keys[1].prompts[0].validate = true;
    s.keys[1].prompts[1].validate = true;
    GoldenFile file{"case_r.cmi", s, s};
    file.readBack.dwnLabel = "VBK  ";
    // No table of departments, cost centers or pay codes is written.
    file.readBack.maxDepts = file.readBack.maxCCs = file.readBack.maxPayCodes = "0";
    return file;
}

// Lock-in with F1 restricted and F2 not: only F2 gets its lock-in line.
GoldenFile LockinF2() {
    CmiSettings s = Defaults();
    s.lockin = true;
    s.keys[1].enabled = true;
    s.keys[1].restricted = true;
    s.keys[2].enabled = true;
    GoldenFile file{"lockin_f2.cmi", s, s};
    file.readBack.dwnLabel = "VBK  ";
    return file;
}

// Magstripe badges, lock-in, every key enabled, F1 to F6 restricted, every prompt that can be validated
// validated, access 0.
GoldenFile AllKeys() {
    CmiSettings s = Defaults();
    s.dwnLabel = "CLK1";
    s.magstripe = true;
    s.maxEmps = "13";
    s.maxJobs = "8";
    s.maxDepts = "7";
    s.maxCCs = "6";
    s.maxPayCodes = "9";
    s.maxSuper = "2";
    s.lockin = true;
    s.supervisor.validate = true;
    s.main.prompts[0].validate = true;
    for (int n = 0; n < kKeyCount; ++n) {
        s.keys[n].enabled = true;
        s.keys[n].restricted = n > 0;
        s.keys[n].prompts[0].validate = true;
    }
    for (int n : {1, 2, 3, 4, 6}) s.keys[n].prompts[1].validate = true;
    s.keys[4].prompts[1].source = PromptSource::Both;
    s.keys[4].prompts[2].validate = true;
    s.keys[4].prompts[3].validate = true;
    s.keys[6].prompts[1].source = PromptSource::Badge;
    GoldenFile file{"all_keys.cmi", s, s};
    file.readBack.dwnLabel = "CLK1 ";
    return file;
}

// Time only in 24-hour form, a badge length of 12, F0 validated, F5, access 15.
GoldenFile Time24() {
    CmiSettings s = Defaults();
    s.dwnLabel = "ABCDE";
    s.date = false;
    s.time = true;
    s.hour24 = true;
    s.badgeLen = "12";
    s.maxEmps = "20";
    s.mainAccess = "15";
    s.keys[0].enabled = true;
    s.keys[0].prompts[0].validate = true;
    s.keys[5].enabled = true;
    return GoldenFile{"time24.cmi", s, s};
}

}  // namespace

std::vector<GoldenFile> GoldenFiles() { return {DefaultsFile(), CaseR(), LockinF2(), AllKeys(), Time24()}; }

const GoldenFile& Golden(const std::string& name) {
    static const std::vector<GoldenFile> files = GoldenFiles();
    for (const GoldenFile& file : files)
        if (file.name == name) return file;
    throw std::invalid_argument("no golden file " + name);
}

std::string GoldenPath(const std::string& name) { return std::string(HORALIS_CMI_TESTDATA) + "/" + name; }

std::string GoldenBytes(const std::string& name) {
    std::ifstream in(GoldenPath(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + GoldenPath(name));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace cmi::testing
