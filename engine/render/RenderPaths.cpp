/*
 * Looks for a resource by testing candidate paths in a fixed order and returning the first that is
 * a regular file. The resolver and the roots are process-wide state, held in function-local
 * statics so that they exist on first use, even during static initialisation.
 */
#include "engine/render/RenderPaths.h"

#include <cstdlib>
#include <filesystem>

namespace eng {

RenderPaths::Resolver& RenderPaths::resolver() {
    static Resolver r;
    return r;
}

std::vector<std::string>& RenderPaths::roots() {
    static std::vector<std::string> r;
    return r;
}

void RenderPaths::setResolver(Resolver r) {
    resolver() = std::move(r);
}
void RenderPaths::addRoot(const std::string& dir) {
    roots().push_back(dir);
}
void RenderPaths::clearRoots() {
    roots().clear();
}

std::string RenderPaths::resolve(const std::string& name) {
    namespace fs = std::filesystem;
    if (name.empty())
        return {};
    std::error_code ec;
    // With an error code, a missing or unreadable path counts as no file instead of throwing.
    auto isFile = [&](const fs::path& p) { return fs::is_regular_file(p, ec); };
    if (resolver()) {
        std::string found = resolver()(name);
        if (!found.empty() && isFile(found))
            return found;
    }
    if (isFile(name))
        return name;
    // Joining an absolute name to a folder would discard the folder and test the same path again.
    if (fs::path(name).is_absolute())
        return {};
    // A copy, so the folders appended below do not pile up in the roots.
    std::vector<std::string> dirs = roots();
    if (const char* res = std::getenv("TEXAS_RES_DIR"))
        dirs.emplace_back(res);
    if (const char* build = std::getenv("TEXAS_BUILD_DIR"))
        dirs.push_back(std::string(build) + "/res");
    // A program of the build tree (<build>/app/texas, <build>/bench/x) finds <build>/res.
    static const std::string besideExe = [] {
        std::error_code e;
        // Looked up once per process; on failure the empty string drops this folder.
        fs::path exe = fs::canonical("/proc/self/exe", e);
        return e ? std::string() : (exe.parent_path().parent_path() / "res").string();
    }();
    if (!besideExe.empty())
        dirs.push_back(besideExe);
    for (const std::string& d : dirs) {
        fs::path p = fs::path(d) / name;
        if (isFile(p))
            return p.string();
    }
    return {};
}

std::string RenderPaths::dirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace eng
