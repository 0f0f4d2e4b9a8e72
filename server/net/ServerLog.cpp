/*
 * Turns each record into one bounded, escaped line and hands it to a sink or to stderr. Lines are
 * formatted first and then written under g_mutex, which also guards the clock, the rate and the
 * counts per connection. infoFor adds a bound per second on top of this path, and forget ends a
 * connection's count. The helpers that write or read the clock expect the mutex to be held
 * already.
 */
#include "server/net/ServerLog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>

namespace srv {

namespace {
// Atomic because it is read before g_mutex is taken, so a quiet server neither formats nor locks.
std::atomic<bool> g_quiet{false};
std::mutex g_mutex; // the sink, the clock, the rate and the counts
std::function<void(const std::string&)> g_sink;
std::function<double()> g_clock;
int g_rate = 0;
struct Count {
    // No real second equals this, so a connection's first line opens a fresh count.
    long long second = std::numeric_limits<long long>::min();
    int lines = 0;
    int dropped = 0;
};
std::map<std::uint64_t, Count> g_counts;

double now() {
    if (g_clock) {
        return g_clock();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Writes one finished line; the caller holds g_mutex.
void emit(const std::string& line) {
    // The sink runs with g_mutex held; it must not call info, error or infoFor, which would lock
    // the mutex again.
    if (g_sink) {
        g_sink(line);
        return;
    }
    // The newline is joined on first so that the record goes out in a single fwrite.
    const std::string out = line + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
}

// Called with g_mutex held, so it uses emit directly; write would lock a second time.
void flushDropped(std::uint64_t conn, Count& c) {
    if (c.dropped > 0) {
        emit(ServerLog::line("INFO", ServerLog::TAG,
                             "connection " + std::to_string(conn) + ": " + std::to_string(c.dropped) +
                                 " lines dropped (more than " + std::to_string(g_rate) + " a second)"));
    }
    c.dropped = 0;
}

// Appends `text` with control characters (and, when `quoting`, quotes and backslashes) escaped,
// stopping before `limit` bytes of output; returns how many input bytes went in.
std::size_t appendEscaped(std::string& out, std::string_view text, std::size_t limit, bool quoting) {
    static const char* hex = "0123456789abcdef";
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string piece;
        if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            piece = {'\\', 'x', hex[c >> 4], hex[c & 15]};
        } else if (quoting && (c == '"' || c == '\\')) {
            piece = {'\\', static_cast<char>(c)};
        } else {
            piece = std::string(1, static_cast<char>(c));
        }
        // The limit covers what `out` held on entry too, and a piece goes in whole or not at all,
        // so no escape is split.
        if (out.size() + piece.size() > limit) {
            break;
        }
        out += piece;
    }
    // Never end inside a UTF-8 sequence: drop a lead byte and continuation bytes left incomplete.
    if (i < text.size()) {
        // `back` counts trailing continuation bytes to find the lead byte. If a two-byte character
        // got only its lead in, back is 0 and 1 < 2, so the lead is removed. The returned count
        // still includes it, so callers only compare it with the text's size.
        std::size_t back = 0;
        while (back < 4 && back < out.size() &&
               (static_cast<unsigned char>(out[out.size() - 1 - back]) & 0xc0) == 0x80) {
            ++back;
        }
        if (back < out.size()) {
            const auto lead = static_cast<unsigned char>(out[out.size() - 1 - back]);
            const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
            if (lead >= 0xc0 && back + 1 < length) {
                out.resize(out.size() - back - 1);
            }
        }
    }
    return i;
}

void write(const char* level, const char* tag, const std::string& text) {
    if (g_quiet) {
        return;
    }
    const std::string out = ServerLog::line(level, tag, text);
    std::lock_guard<std::mutex> lock(g_mutex);
    emit(out);
}
} // namespace

void ServerLog::setConnectionRate(int linesPerSecond) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_rate = std::max(0, linesPerSecond);
}

void ServerLog::infoFor(std::uint64_t conn, const char* tag, const std::string& text) {
    if (g_quiet) {
        return;
    }
    const std::string out = line("INFO", tag, text);
    std::lock_guard<std::mutex> lock(g_mutex);
    Count& c = g_counts[conn];
    const auto second = static_cast<long long>(std::floor(now()));
    // A new second first reports the old one's drops. With a rate of 2, five lines in second 10
    // write two and count three; the next line in second 11 follows the note about those three.
    if (second != c.second) {
        flushDropped(conn, c);
        c.second = second;
        c.lines = 0;
    }
    if (g_rate > 0 && c.lines >= g_rate) {
        ++c.dropped;
        return;
    }
    ++c.lines;
    emit(out);
}

void ServerLog::forget(std::uint64_t conn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (auto it = g_counts.find(conn); it != g_counts.end()) {
        // The entry holds the only record of the drops, so they are reported before it is erased.
        flushDropped(conn, it->second);
        g_counts.erase(it);
    }
}

void ServerLog::setClock(std::function<double()> clock) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_clock = std::move(clock);
}

void ServerLog::setSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

void ServerLog::setQuiet(bool quiet) {
    g_quiet = quiet;
}
void ServerLog::info(const char* tag, const std::string& text) {
    write("INFO", tag, text);
}
void ServerLog::error(const char* tag, const std::string& text) {
    write("ERROR", tag, text);
}

std::string ServerLog::quote(std::string_view text, std::size_t max) {
    std::string inner;
    // `max` bounds the escaped text, without the outer quotes or the note: of 64 newlines at a
    // limit of 64, 32 fit, since each takes two bytes.
    const std::size_t taken = appendEscaped(inner, text, max, true);
    if (taken == text.size()) {
        return '"' + inner + '"';
    }
    return '"' + inner + "...\"(" + std::to_string(text.size()) + " bytes)";
}

std::string ServerLog::line(const char* level, const char* tag, std::string_view text) {
    std::string out = std::string(level) + " [" + tag + "] ";
    static constexpr std::string_view kCut = " ...(cut)";
    // Room for the cut mark is kept back, so prefix and text share 1015 of the 1024 bytes. Quoting
    // is off because quote() output passes through here and its backslashes would be doubled.
    const std::size_t taken = appendEscaped(out, text, kMaxLine - kCut.size(), false);
    if (taken < text.size()) {
        out += kCut;
    }
    return out;
}

} // namespace srv
