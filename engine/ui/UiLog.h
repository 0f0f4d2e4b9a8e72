// UiLog: the widget component's log lines ("[ui][TAG] message" on stderr). A test or the system
// may install a sink to receive the lines instead (for example to route them into its own log).
// Frame-loop thread only.
#pragma once

#include <functional>
#include <string>

namespace eng::ui {

using UiLogSink = std::function<void(const char* tag, const std::string& message)>;

void uiLog(const char* tag, const std::string& message);
// An empty sink restores printing to stderr. Returns the sink it replaced.
UiLogSink setUiLogSink(UiLogSink sink);

} // namespace eng::ui
