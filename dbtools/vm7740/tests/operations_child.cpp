// A program the operations' tests start as another process, to be what other programs are to the data
// directory while a backup or restore runs. It says "ready" through a named pipe once it is in place.
//
//   operations_child open FILE FIFO       holds FILE open through the engine until killed
//   operations_child hold FILE FIFO       holds FILE under the share-deny hold until killed
//   operations_child write LOG FIFO       commits three DLY_HOUR rows at a time, appending the table's row
//                                         count to LOG after each commit, until SIGTERM
//   operations_child journal FILE         begins a change of FILE's first row and kills itself mid-way
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include "platform/btrieve/btrieve.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/ExclusiveFile.h"
#include "platform/win/Paths.h"

namespace {

volatile std::sig_atomic_t stop = 0;

void Ready(const char* fifo) {
    const int fd = ::open(fifo, O_WRONLY | O_CLOEXEC);
    if (fd < 0) std::_Exit(90);
    if (::write(fd, "ready\n", 6) != 6) std::_Exit(91);
    ::close(fd);
}

int OpenThroughEngine(const std::string& path) {
    uint8_t block[128] = {};
    uint8_t key[255] = {};
    std::memcpy(key, path.data(), std::min<size_t>(path.size(), 254));
    uint32_t length = 0;
    return BTRCALL(btrieve::kOpOpen, block, nullptr, &length, key, 255, 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::alarm(120);
    if (argc < 3) return 97;
    QCoreApplication app(argc, argv);
    const std::string mode = argv[1];
    if (mode == "open" && argc == 4) {
        if (OpenThroughEngine(argv[2]) != 0) return 2;
        Ready(argv[3]);
        for (;;) ::pause();
    }
    if (mode == "hold" && argc == 4) {
        auto file = win::ExclusiveFile::Open(argv[2], win::ShareOpenMode::Read);
        if (!file) return 2;
        Ready(argv[3]);
        for (;;) ::pause();
    }
    if (mode == "write" && argc == 4) {
        std::signal(SIGTERM, [](int) { stop = 1; });
        db::TtbTable hours;
        hours.SetDatabaseName("Time & Attendance");
        hours.SetTableName("DLY_HOUR");
        hours.Open();
        const int log = ::open(argv[2], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        int rows = hours.RecordCount();
        for (int round = 0; !stop; ++round) {
            hours.Database()->StartTransaction();
            for (int i = 0; i < 3; ++i) {
                hours.Append();
                hours.FieldByName("EmpNo")->SetAsString("W" + std::to_string(round));
                hours.FieldByName("CalcDate")->SetAsDateTime(rtl::EncodeDate(2024, 1, 1));
                hours.FieldByName("SerialNo")->SetAsInteger(i);
                hours.Post();
            }
            hours.Database()->Commit();
            rows += 3;
            const std::string line = std::to_string(rows) + "\n";
            if (::write(log, line.data(), line.size()) < 0) return 3;
            if (round == 0) Ready(argv[3]);
        }
        return 0;
    }
    if (mode == "journal") {
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName(argv[2]);
        table.Open();
        table.Database()->StartTransaction();
        table.First();
        table.Edit();
        table.FieldByName("LstName")->SetAsString("CHANGED BY A DEAD WRITER");
        table.Post();
        ::kill(::getpid(), SIGKILL);
    }
    return 97;
}
