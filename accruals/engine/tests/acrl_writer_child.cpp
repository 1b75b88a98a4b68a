// One accrual manager instance for the writer-flag tests, as far as the flag goes:
//     acrl_writer_child <root> <marker file> <command fifo>
// Under installation root <root> it takes the single-instance mutex "AccrualsMutex" (ending with status 2
// and the marker "mutex" when another instance holds it), loads the options with a writable user, writes
// its role ("writer", "takeover" when it took the flag over from an instance that died, or "readonly") into
// the marker, then reads one command from the fifo: "exit" releases
// the flag as the program's end does (status 0), "crash" ends at once without releasing it (status 3).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "accruals/engine/AcrlOptions.h"
#include "platform/db/TtbTable.h"
#include "platform/win/NamedObjects.h"

namespace {

void Mark(const std::string& marker, const std::string& text) {
    const std::string temporary = marker + ".tmp";
    std::ofstream(temporary, std::ios::binary) << text;
    std::filesystem::rename(temporary, marker);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 64;
    setenv("HORALIS_ROOT", argv[1], 1);
    const std::string marker = argv[2];
    auto mutex = win::CreateMutex("AccrualsMutex");
    if (!mutex) return 65;
    if (mutex->AlreadyExists()) {
        Mark(marker, "mutex");
        return 2;
    }
    try {
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("ACCRUAL_OPTIONS");
        table.SetIndexName(" 1 - OPTName");
        accruals::AcrlOptions options(table);
        options.LoadOptions(
            false, [] { return false; }, [](bool) {});
        Mark(marker, options.TookOverFlag() ? "takeover" : options.WriterHolder() ? "writer" : "readonly");

        const int fd = ::open(argv[3], O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 66;
        std::string command;
        char buffer[64];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) command.append(buffer, static_cast<size_t>(n));
        ::close(fd);
        if (command == "crash") _exit(3);
        options.ReleaseWriterLock();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "acrl_writer_child: %s\n", e.what());
        return 70;
    }
}
