// The communications window's operation numbers the hand-reader driver acts on.
#pragma once

namespace poller {

constexpr int kOperationPoll = 1;
constexpr int kOperationUploadTemplates = 2;
constexpr int kOperationDownloadTemplates = 3;
constexpr int kOperationSetTime = 4;
constexpr int kOperationDownload = 5;
constexpr int kOperationClearUsers = 6;
constexpr int kOperationSetup = 10;

}  // namespace poller
