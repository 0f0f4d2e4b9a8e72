// RenderLog: the render component's log lines (stderr, one line each, "[render][TAG] message").
// logOnce prints a message the first time its key is seen (a missing image is reported once, not
// every frame). Frame-loop thread only.
#pragma once

#include <string>

namespace eng {

void renderLog(const char* tag, const std::string& message);
// True when the line was printed (first time for this key).
bool renderLogOnce(const std::string& key, const char* tag, const std::string& message);

} // namespace eng
