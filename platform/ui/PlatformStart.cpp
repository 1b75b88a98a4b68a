#include "platform/ui/PlatformStart.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/StringUtils.h"
#include "platform/win/Paths.h"

namespace ui {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// QT_QPA_PLATFORM names the offscreen platform (also with options: "offscreen:fontengine=freetype").
bool OffscreenNamed() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform == "offscreen" || platform.startsWith("offscreen:");
}

QtMessageHandler previousHandler = nullptr;

// Debug, information and warning messages of Qt itself are dropped; critical and fatal ones still go
// wherever they went before.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    if (previousHandler) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void Quieten() {
    if (QtMessageHandler previous = qInstallMessageHandler(QuietHandler); previous != QuietHandler)
        previousHandler = previous;
}

// The line for an installation root that does not exist, "" when it does. Nothing below it is made: the
// program would otherwise lay out a Windows directory and a registry there and fail later, far from the
// cause.
std::string MissingInstallation(const std::string& programName) {
    const std::string root = win::InstallationRoot();
    struct stat st;
    if (::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return programName + ": no installation at " + root +
           (Set("HORALIS_ROOT") ? " (HORALIS_ROOT)" : " (HORALIS_ROOT is not set)") + "; nothing was run";
}

std::string Listed(const std::vector<std::string>& words, const char* quote) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + (quote + word + quote);
    return text;
}

}  // namespace

bool DisplayConfigured() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

std::vector<std::string> MiscasedKeywords(const std::vector<std::string>& parameters,
                                          const std::vector<std::string>& keywords) {
    std::vector<std::string> miscased;
    for (const std::string& parameter : parameters) {
        const bool exact = std::find(keywords.begin(), keywords.end(), parameter) != keywords.end();
        const bool nearly = std::any_of(keywords.begin(), keywords.end(),
                                        [&](const std::string& keyword) { return rtl::SameText(parameter, keyword); });
        if (!exact && nearly) miscased.push_back(parameter);
    }
    return miscased;
}

std::string KeywordsNotRecognised(const std::vector<std::string>& miscased, const std::vector<std::string>& keywords) {
    return (miscased.size() == 1 ? "keyword " : "keywords ") + Listed(miscased, "\"") +
           " not recognised (keywords are case-sensitive: " + Listed(keywords, "") + "); nothing was run";
}

bool PreparePlatform(const std::string& programName, bool unattended, const std::vector<std::string>& parameters,
                     const std::vector<std::string>& keywords) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (const std::string line = MissingInstallation(programName); !line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return false;
    }
    if (DisplayConfigured()) {
        if (OffscreenNamed()) Quieten();
        return true;
    }
    if (!unattended) {
        const std::vector<std::string> miscased = MiscasedKeywords(parameters, keywords);
        const std::string line =
            programName + ": " +
            (!miscased.empty() ? KeywordsNotRecognised(miscased, keywords)
                               : "no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set); "
                                 "an interactive start needs one");
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return false;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    Quieten();
    return true;
}

}  // namespace ui
