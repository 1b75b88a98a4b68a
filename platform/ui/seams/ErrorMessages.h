// Error messages from widget-free code (a selection filter library that failed). The class library shows
// them in a message box, which an unattended run writes to standard error, once it is linked into the
// program; without it they go to standard error and the run counts as unattended.
#pragma once

#include <functional>
#include <string>

namespace ui {

struct TErrorMessageSink {
    std::function<bool()> unattended;
    std::function<void(const std::string& message)> show;
};

void ShowErrorMessage(const std::string& message);
bool RunsUnattended();
void SetErrorMessageSink(TErrorMessageSink sink);

}  // namespace ui
