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

#include "engine/render/RenderPaths.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <filesystem>
#include <unistd.h>

// A fresh, empty writable directory named after `name` and the process (its path), with the
// resources found as the client finds them: shipped ones under the source tree's res/, generated
// ones (art, sounds) under the build's res/, images through the same lookup; the key-value store is
// reopened there.
inline std::filesystem::path useTestResources(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("texas_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto& files = eng::FileUtils::getInstance();
    files.setWritablePath(dir.string());
    const char* source = std::getenv("TEXAS_SOURCE_DIR");
    const char* build = std::getenv("TEXAS_BUILD_DIR");
    files.setResourceRoots({source ? source : ".", build ? build : "."});
    files.setSearchPaths({"res/"});
    eng::RenderPaths::setResolver(
        [](const std::string& image) { return eng::FileUtils::getInstance().fullPathForFilename(image); });
    eng::UserDefault::destroyInstance();
    return dir;
}
