// RenderPaths: turns a resource name (an image, sheet, font, particle or armature file) into a
// file path. The application installs its resolver (the file utilities' search paths); until then,
// and when the resolver finds nothing, the name is tried as given, then below each added root, then
// below $TEXAS_RES_DIR, $TEXAS_BUILD_DIR/res and the build tree's res folder beside the running
// program (<build>/app/texas -> <build>/res). An empty result means "not found".
// Process-wide, frame-loop thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class RenderPaths {
public:
    static constexpr const char* TAG = "RenderPaths";
    using Resolver = std::function<std::string(const std::string& name)>;

    static void setResolver(Resolver r);
    static void addRoot(const std::string& dir);
    static void clearRoots();
    static std::string resolve(const std::string& name);
    // The folder part of a path ("a/b/c.png" -> "a/b/"), for files named relative to a sheet.
    static std::string dirOf(const std::string& path);

private:
    static Resolver& resolver();
    static std::vector<std::string>& roots();
};

} // namespace eng
