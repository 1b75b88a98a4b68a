// The stand-in library loaded as the poller loads it, with its entry points looked up by name, over a
// simulation folder below a temporary installation root.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/handreader/SimulationFolder.h"
#include "platform/handreader/rsidll32.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/Libraries.h"

namespace rsitest {

class RsiLibrary {
public:
    RsiLibrary() : module_(win::LoadLibrary("RSIDLL32.DLL")) {}
    ~RsiLibrary() {
        if (module_) win::FreeLibrary(module_);
    }
    RsiLibrary(const RsiLibrary&) = delete;
    RsiLibrary& operator=(const RsiLibrary&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    template <typename Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(win::GetProcAddress(module_, name));
    }

private:
    win::HMODULE module_;
};

#define RSI(name) lib.Get<decltype(&::name)>(#name)

// A simulation folder under a fresh root, with pauses skipped.
class SimulationTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        sim = handreader::SimulationRoot();
        std::filesystem::create_directories(sim);
        root.WriteFile("rsisim/config", "sleep skip\n");
    }
    // Reads a file of the simulation folder.
    std::string SimFile(const std::string& name) const { return root.ReadFile("rsisim/" + name); }
    // The calls.log lines that begin with the entry point.
    std::vector<std::string> Calls(const std::string& entryPoint) const {
        std::vector<std::string> lines;
        std::istringstream in(SimFile("calls.log"));
        std::string line;
        while (std::getline(in, line))
            if (entryPoint.empty() || line.rfind(entryPoint + " ", 0) == 0) lines.push_back(line);
        return lines;
    }

    std::string sim;
};

}  // namespace rsitest
