#include "poller/app/PollerCommandLine.h"

#include <cstdio>
#include <fstream>

#include "platform/rtl/Clock.h"
#include "platform/win/Paths.h"
#include "poller/app/PollerSettings.h"
#include "poller/com/fCom.h"

namespace poller {

const ui::CommandLineForms& CommandLines() {
    static const ui::CommandLineForms forms("VM4400", {"P", "A <schedule name>"}, true, "A");
    return forms;
}

void ReportRefusal(const std::string& text) {
    ui::WriteRefusal("VM4400", text);
    const std::string path = FindProgramDir() + "commmsg.log";
    std::ofstream log(win::MapPath(path), std::ios::binary | std::ios::app);
    // Under a header of its own run, as a poll's lines are: not read as the end of the night before.
    log << RunHeader(rtl::Now()) << "\r\n" << text << "\r\n";
    log.flush();
    if (!log) {
        std::fprintf(stderr, "VM4400: the communication log %s cannot be written\n", path.c_str());
        std::fflush(stderr);
    }
}

}  // namespace poller
