// Reads shipped resources from the source tree for tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

inline std::optional<std::string> readSourceRes(const std::string& path) {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/res/" + path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
