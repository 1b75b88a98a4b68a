#include "platform/testing/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/win/WindowDirectory.h"

namespace testsupport {

TempRoot::TempRoot() : dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/horalis-test-XXXXXX")) {
    if (!dir_->isValid()) throw std::runtime_error("cannot create a temporary installation root");
    path_ = dir_->path().toStdString();
    if (const char* old = std::getenv("HORALIS_ROOT")) {
        previous_ = old;
        hadPrevious_ = true;
    }
    setenv("HORALIS_ROOT", path_.c_str(), 1);
}

TempRoot::~TempRoot() {
    // Programs killed by the test leave their window servers' sockets in the temporary folder, outside the root.
    win::windowdirectory::ClearDeadProcesses();
    if (hadPrevious_)
        setenv("HORALIS_ROOT", previous_.c_str(), 1);
    else
        unsetenv("HORALIS_ROOT");
}

std::string TempRoot::File(const std::string& relative) const { return path_ + "/" + relative; }

void TempRoot::WriteFile(const std::string& relative, const std::string& text) const {
    const std::string full = File(relative);
    QDir().mkpath(QFileInfo(QString::fromStdString(full)).absolutePath());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string TempRoot::ReadFile(const std::string& relative) const {
    std::ifstream in(File(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
