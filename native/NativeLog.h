// Log output of the native layer. Every native class writes through `native::log`; the application
// installs a sink that forwards to its own framed log (until then lines go to stderr).
// Thread: `log` may be called from the socket worker as well as the frame loop; the sink is called
// under a lock, one line at a time. Secrets are never passed here.
#pragma once

#include <functional>
#include <string_view>

namespace native {

enum class LogLevel { Error = 1, Warn = 2, Info = 3, Debug = 4 };

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

// An empty sink restores the default stderr output.
void setLogSink(LogSink sink);
void log(LogLevel level, std::string_view tag, std::string_view message);

} // namespace native
