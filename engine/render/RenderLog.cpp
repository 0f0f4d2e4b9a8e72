/*
 * Writes log lines to stderr, with a process-wide set of keys to silence repeats.
 */
#include "engine/render/RenderLog.h"

#include <cstdio>
#include <unordered_set>

namespace eng {

void renderLog(const char* tag, const std::string& message) {
    std::fprintf(stderr, "[render][%s] %s\n", tag, message.c_str());
}

bool renderLogOnce(const std::string& key, const char* tag, const std::string& message) {
    static std::unordered_set<std::string> seen;
    // A known key is dropped even when its message differs.
    if (!seen.insert(key).second)
        return false;
    renderLog(tag, message);
    return true;
}

} // namespace eng
