// The desktop trash of a test: its data folder (XDG_DATA_HOME) and the home folder both inside the test's root,
// so that the root's files go to <data folder>/Trash, as a user's files on their home's file system do. With
// the home folder on another file system (a root in memory), they would go to a trash at the top of the
// root's file system instead, outside the root. Both variables come back as they were at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

class TrashInRoot {
public:
    explicit TrashInRoot(const std::string& dataHome) : home_(Get("HOME")), dataHome_(Get("XDG_DATA_HOME")) {
        const std::string homeFolder = dataHome + "/home";
        std::filesystem::create_directories(homeFolder);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        ::setenv("HOME", homeFolder.c_str(), 1);
    }
    ~TrashInRoot() {
        Put("HOME", home_);
        Put("XDG_DATA_HOME", dataHome_);
    }
    TrashInRoot(const TrashInRoot&) = delete;
    TrashInRoot& operator=(const TrashInRoot&) = delete;

private:
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> home_, dataHome_;
};

}  // namespace testsupport
