/*
 * Hands each log line to the installed sink, or formats it to stderr while there is none. Changing
 * the sink and writing a line take the same mutex, so a line in progress finishes with the old
 * sink first.
 */
#include "native/NativeLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace native {
namespace {

// Never destroyed: the socket worker may still log while static objects are torn down at exit.
std::mutex& sinkMutex() {
    static auto* m = new std::mutex;
    return *m;
}

LogSink& sinkSlot() {
    static auto* sink = new LogSink;
    return *sink;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "ERROR";
    case LogLevel::Warn:
        return "WARN";
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Debug:
        break;
    }
    return "DEBUG";
}

} // namespace

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

void log(LogLevel level, std::string_view tag, std::string_view message) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        // The mutex is held during this call and is not recursive, so a sink must not call log or
        // setLogSink.
        sinkSlot()(level, tag, message);
        return;
    }
    std::fprintf(stderr, "[%s] [%.*s] %.*s\n", levelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

} // namespace native
