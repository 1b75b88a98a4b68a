// A small program the tests start as another process of the installation.
//
//   mutex NAME READY          holds the named mutex, creates READY, runs until killed
//   hold FILE READY           holds FILE opened exclusively, creates READY, runs until killed
//   recordlock FILE READY     holds the record lock on FILE, creates READY, runs until killed
//   window CLASS TITLE        publishes a window and runs until it receives WM_CLOSE (exit 0); any other
//                             message number N renames the window to "TITLE N"
//   front TITLE               brings the window titled TITLE to the front (exit 0, 1 when not found)
//   echo FILE ARGS...         writes ARGS to FILE, one a line
//   exit N                    ends with exit code N
//   cwd FILE                  writes its current folder to FILE (relative to that folder)
//   signal N                  ends by signal N
//   stdin FILE                copies its standard input to FILE
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win/ExclusiveFile.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/RecordLock.h"
#include "platform/win/TopLevelWindows.h"

namespace {

void Touch(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::WriteOnly);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
    if (mode == "signal" && argc > 2) {
        std::signal(std::atoi(argv[2]), SIG_DFL);
        std::raise(std::atoi(argv[2]));
        return 1;
    }
    if (mode == "cwd" && argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(QDir::currentPath().toLocal8Bit());
        return 0;
    }
    if (mode == "echo" && argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly)) return 1;
        for (int i = 3; i < argc; ++i) file.write(QByteArray(argv[i]) + "\n");
        return 0;
    }
    if (mode == "stdin" && argc > 2) {
        QFile in;
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return 1;
        out.write(in.readAll());
        return 0;
    }
    if (mode == "group" && argc > 2) {
        // Whether the child leads a process group of its own, or is in its starter's.
        QFile out(argv[2]);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(::getpgrp() == ::getpid() ? "own" : "starter's");
        return 0;
    }
    if (mode == "mutex" && argc > 3) {
        auto mutex = win::CreateMutex(argv[2]);
        if (!mutex || mutex->AlreadyExists()) return 1;
        Touch(argv[3]);
        return app.exec();
    }
    if (mode == "hold" && argc > 3) {
        auto file = win::ExclusiveFile::Open(argv[2], win::ShareOpenMode::ReadWrite);
        if (!file) return 1;
        Touch(argv[3]);
        return app.exec();
    }
    if (mode == "recordlock" && argc > 3) {
        win::RecordLock::Result result;
        auto lock = win::RecordLock::TryTake(argv[2], result);
        if (!lock) return 1;
        Touch(argv[3]);
        return app.exec();
    }
    if (mode == "window" && argc > 3) {
        const std::string title = argv[3];
        win::HWND hwnd = 0;
        hwnd = win::PublishWindow(argv[2], title, [&](const win::Message& m) {
            if (m.message == win::WM_CLOSE) {
                win::WithdrawWindow(hwnd);
                QCoreApplication::exit(0);
            } else {
                win::SetWindowText(hwnd, title + " " + std::to_string(m.message));
            }
        });
        if (!hwnd) return 1;
        return app.exec();
    }
    if (mode == "front" && argc > 2) {
        const win::HWND hwnd = win::FindWindow(nullptr, argv[2]);
        if (!hwnd) return 1;
        return win::SetForegroundWindow(hwnd) ? 0 : 2;
    }
    return 64;
}
