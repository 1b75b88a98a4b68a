#include "platform/ui/seams/ErrorMessages.h"

#include <cstdio>

namespace ui {
namespace {

TErrorMessageSink& Sink() {
    static TErrorMessageSink sink;
    return sink;
}

}  // namespace

void ShowErrorMessage(const std::string& message) {
    if (Sink().show) {
        Sink().show(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
}

bool RunsUnattended() { return Sink().unattended ? Sink().unattended() : true; }

void SetErrorMessageSink(TErrorMessageSink sink) { Sink() = std::move(sink); }

}  // namespace ui
