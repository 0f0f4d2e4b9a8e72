/*
 * Formats each log record as one framed text and hands it to the sink, or to stdout when no sink
 * is set. The global functions fetch the current logger through ko::log() on every call, so they
 * follow a reload, and pass on the source position they were given. Both they and the level
 * methods end in write, which checks the threshold before any text is built. Caller paths are
 * shortened against a project root worked out once.
 */
#include "framework/log/Log.h"

#include <cstdlib>
#include <execinfo.h>

#include "framework/Ko.h"

#include <cstdio>

namespace {

// The project root, found from this file's own path, so callers print paths relative to it.
std::string_view projectRoot() {
    // Cuts the known tail off this file's path: "/work/app/src/framework/log/Log.cpp" gives
    // "/work/app/". If the path does not end in that tail, after a move of this file for example,
    // the root is empty and callerText strips no root. The tail must follow such a move.
    static const std::string root = [] {
        std::string self = std::source_location::current().file_name();
        const std::string tail = "src/framework/log/Log.cpp";
        if (self.size() >= tail.size() && self.compare(self.size() - tail.size(), tail.size(), tail) == 0) {
            return self.substr(0, self.size() - tail.size());
        }
        return std::string();
    }();
    return root;
}

std::string trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    const auto first = s.find_first_not_of(blanks);
    // Text of blanks only has no first character to keep; without this test substr would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(blanks);
    return std::string(s.substr(first, last - first + 1));
}

} // namespace

Log::Log() = default;

// The position is passed on explicitly. Left to its default argument, it would name this line
// instead of the caller's.
void Log::d(std::string_view msg, const char* tag, std::source_location where) {
    write(DEBUG, msg, tag, where);
}
void Log::i(std::string_view msg, const char* tag, std::source_location where) {
    write(INFO, msg, tag, where);
}
void Log::w(std::string_view msg, const char* tag, std::source_location where) {
    write(WARN, msg, tag, where);
}
void Log::e(std::string_view msg, const char* tag, std::source_location where) {
    write(ERROR, msg, tag, where);
}

void Log::setSink(Sink sink) {
    sink_ = std::move(sink);
}

// A number outside the four levels prints as "nil" instead of failing.
const char* Log::levelName(int level) {
    switch (level) {
    case ERROR:
        return "ERROR";
    case WARN:
        return "WARN";
    case INFO:
        return "INFO";
    case DEBUG:
        return "DEBUG";
    default:
        return "nil";
    }
}

std::string Log::callerText(const std::source_location& where) {
    std::string_view file = where.file_name();
    const std::string_view root = projectRoot();
    if (!root.empty() && file.substr(0, root.size()) == root) {
        file.remove_prefix(root.size());
    }
    // A file compiled under a path relative to its build folder (a compiler cache rewrites them so)
    // names the project's own folders after the steps up to the project root.
    while (file.substr(0, 3) == "../" || file.substr(0, 2) == "./") {
        // The second character tells the two prefixes apart: "./" loses two characters and "../"
        // three, so "../../src/a.cpp" becomes "src/a.cpp" in two rounds.
        file.remove_prefix(file[1] == '/' ? 2 : 3);
    }
    return trim(std::string(file) + ":" + std::to_string(where.line()) + ": in function '" +
                where.function_name() + "'");
}

std::string Log::format(int level, std::string_view caller, std::string_view msg, const char* tag) {
    std::string text;
    // The 200 covers the two rules of 80 hyphens, about 20 characters of brackets, breaks and
    // level name, and a short tag. A longer tag only costs a reallocation.
    text.reserve(msg.size() + caller.size() + 200);
    text += "\n/";
    text.append(80, '-');
    text += "\n[";
    text += levelName(level);
    text += "][";
    text += trim(caller);
    text += "]:\n[";
    text += tag ? tag : "nil";
    text += "] ";
    text += msg;
    text += "\n";
    text.append(80, '-');
    text += "/\n";
    return text;
}

void Log::write(int level, std::string_view msg, const char* tag, const std::source_location& where) {
    // A lower number is more severe: threshold 2 prints ERROR (1) and WARN (2) and drops INFO (3)
    // and DEBUG (4). A threshold of 0 silences all four.
    if (threshold_ < level) {
        return;
    }
    const std::string text = format(level, callerText(where), msg, tag);
    if (sink_) {
        // The sink takes the place of stdout; a record does not go to both.
        sink_(text);
        return;
    }
    // Written by length, so percent signs and zero bytes in a message do no harm. The flush gets
    // the record out even if the process dies right after.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void logd(std::string_view msg, const char* tag, std::source_location where) {
    ko::log().d(msg, tag, where);
}
void logi(std::string_view msg, const char* tag, std::source_location where) {
    ko::log().i(msg, tag, where);
}
void logw(std::string_view msg, const char* tag, std::source_location where) {
    ko::log().w(msg, tag, where);
}
void loge(std::string_view msg, const char* tag, std::source_location where) {
    ko::log().e(msg, tag, where);
}

std::string Log::stackTrace() {
    void* frames[64];
    const int n = backtrace(frames, 64);
    char** names = backtrace_symbols(frames, n);
    std::string out = "stack traceback:\n";
    // Frame 0 is this function itself, so the list starts at its caller. At most 64 frames are
    // captured, and deeper ones are cut off.
    for (int i = 1; i < n; ++i) {
        out += "\t";
        out += names ? names[i] : "?";
        out += "\n";
    }
    // backtrace_symbols returns one allocated block that holds the strings too, so a single free
    // releases it. On failure it is null, which free accepts, and the frames print as "?".
    std::free(names);
    return out;
}
