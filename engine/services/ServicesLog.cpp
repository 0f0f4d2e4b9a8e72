/*
 * Builds the whole line before a single fwrite call; a null tag prints as "?".
 */
#include "engine/services/ServicesLog.h"

#include <cstdio>

namespace eng {

void servicesLog(const char* tag, const std::string& message) {
    std::string line = "[services][" + std::string(tag ? tag : "?") + "] " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace eng
