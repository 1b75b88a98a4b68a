#include "poller/app/PollerCommandLine.h"

#include <cstdio>
#include <fstream>

#include "platform/ui/CommandLine.h"
#include "platform/win/Paths.h"
#include "poller/app/PollerSettings.h"

namespace poller {

std::string CommandLineRefusal(const std::vector<std::string>& parameters) {
    ui::CommandLineWords words;
    words.keywords = {"P", "A"};
    words.usage = "P, or A <schedule name>";
    words.takes = [](const std::vector<std::string>& p, size_t i) {
        if (i == 0) return p[0] == "P" || p[0] == "A";
        return i == 1 && p[0] == "A";  // the schedule name, any text
    };
    words.launchGuard = true;
    return ui::CommandLineRefusal(parameters, words);
}

void ReportRefusal(const std::string& text) {
    ui::WriteRefusal("VM4400", text);
    const std::string path = FindProgramDir() + "commmsg.log";
    std::ofstream log(win::MapPath(path), std::ios::binary | std::ios::app);
    log << text << "\r\n";
    log.flush();
    if (!log) {
        std::fprintf(stderr, "VM4400: the communication log %s cannot be written\n", path.c_str());
        std::fflush(stderr);
    }
}

}  // namespace poller
