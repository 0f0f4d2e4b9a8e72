/*
 * Fills one placeholder in a path pattern fetched from a shared, lazily built table.
 */
#include "res/GameRes.h"

DataTable& GameRes::table() {
    static DataTable t("GameRes");
    return t;
}

namespace {
// The mark must be two characters long; a pattern without it returns unchanged.
std::string fill(std::string pattern, const char* mark, const std::string& value) {
    if (const auto at = pattern.find(mark); at != std::string::npos) {
        pattern.replace(at, 2, value);
    }
    return pattern;
}
} // namespace

std::string GameRes::path(const std::string& key, int n) {
    return fill(path(key), "%d", std::to_string(n));
}

std::string GameRes::pathWith(const std::string& key, const std::string& name) {
    return fill(path(key), "%s", name);
}
