// A second process on the punch files: "try <file>" ends with 0 when its share-deny open succeeds and 3
// when the file is held; "hold <file> <ready fifo> <release fifo>" holds the file, says so on the first fifo
// and lets go when the second one is written.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/win/ExclusiveFile.h"

int main(int argc, char** argv) {
    const std::string verb = argc > 2 ? argv[1] : "";
    if (verb == "try") return win::ExclusiveFile::Open(argv[2], win::ShareOpenMode::OpenOrCreate) ? 0 : 3;
    if (verb == "hold" && argc > 4) {
        auto file = win::ExclusiveFile::Open(argv[2], win::ShareOpenMode::OpenOrCreate);
        if (!file) return 4;
        char byte = 1;
        const int ready = ::open(argv[3], O_WRONLY);
        if (::write(ready, &byte, 1) != 1) return 5;
        ::close(ready);
        const int release = ::open(argv[4], O_RDONLY);
        if (::read(release, &byte, 1) != 1) return 6;
        ::close(release);
        return 0;
    }
    return 99;
}
