// FontCache: opens TrueType faces by name at a size, once. A name is a font file (resolved through
// RenderPaths) or a family name ("Arial", "WenQuanYi Micro Hei"); families are found through
// fontconfig at run time. Since every text of the system may hold Chinese, a face that cannot draw
// Chinese (a Latin family substituted for "Arial", say) is replaced by the best Chinese-capable face
// installed (fonts-wqy-microhei on Debian). Faces live until shutdown(). Frame-loop thread only.
#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontCache {
public:
    static constexpr const char* TAG = "FontCache";
    static FontCache& getInstance();
    ~FontCache();

    // The face for a name at a pixel size; nullptr when no usable font exists at all.
    TTF_Font* font(const std::string& name, int size);
    // The file (and face index) a name resolves to; empty path when none.
    std::pair<std::string, int> resolve(const std::string& name);
    void shutdown();
    // Faces open now (each a size of a font file).
    std::size_t openFaces() const { return fonts_.size(); }

private:
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::map<std::string, std::pair<std::string, int>> resolved_;
    bool ttfReady_ = false;
};

} // namespace eng
