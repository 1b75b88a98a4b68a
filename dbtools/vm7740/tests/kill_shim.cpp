// Preloaded (LD_PRELOAD) into a process that a test wants stopped at a chosen point: the process kills itself
// (SIGKILL) right after the Nth change of a folder's names that succeeded (a rename, link, unlink or rmdir),
// counted from its start, N given by HORALIS_KILL_AFTER_CHANGE. Every INI write, every file a zip extraction
// puts in place and every file moved to the trash ends in such a change, so a test can stop the process
// after each of them in turn; a process that ends before the Nth change ends as it would.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long Limit() {
    static const long limit = [] {
        const char* text = std::getenv("HORALIS_KILL_AFTER_CHANGE");
        return text ? std::atol(text) : 0L;
    }();
    return limit;
}

int Counted(int result) {
    static long changes = 0;
    if (result == 0 && Limit() > 0 && ++changes >= Limit()) ::kill(::getpid(), SIGKILL);
    return result;
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    return Counted(real(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return Counted(real(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return Counted(real(fromDir, from, toDir, to, flags));
}

int link(const char* from, const char* to) {
    static const auto real = Next<int (*)(const char*, const char*)>("link");
    return Counted(real(from, to));
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return Counted(real(fromDir, from, toDir, to, flags));
}

int unlink(const char* path) {
    static const auto real = Next<int (*)(const char*)>("unlink");
    return Counted(real(path));
}

int unlinkat(int dir, const char* path, int flags) {
    static const auto real = Next<int (*)(int, const char*, int)>("unlinkat");
    return Counted(real(dir, path, flags));
}

int rmdir(const char* path) {
    static const auto real = Next<int (*)(const char*)>("rmdir");
    return Counted(real(path));
}

}  // extern "C"
