#include "platform/win/Trash.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "platform/win/Paths.h"

namespace win {

std::vector<TrashFailure> MoveToTrash(const std::vector<std::string>& paths) {
    std::vector<TrashFailure> failures;
    // Qt looks for the trash in the user's data folder and, when that folder is missing, moves the files
    // into a folder relative to the current one: the data folder is made first.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) {
        for (const std::string& path : paths) failures.push_back({path, "the trash folder cannot be made"});
        return failures;
    }
    for (const std::string& path : paths) {
        const std::string linuxPath = MapPath(path);
        struct stat st;
        if (::lstat(linuxPath.c_str(), &st) != 0) {
            failures.push_back({path, std::strerror(errno)});
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            failures.push_back({path, std::strerror(EISDIR)});
            continue;
        }
        QFile file(QString::fromStdString(linuxPath));
        if (!file.moveToTrash()) failures.push_back({path, file.errorString().toStdString()});
    }
    return failures;
}

}  // namespace win
