/*
 * Finds and opens fonts through two caches: a name leads to a file and face index, and file, index
 * and size lead to an open face. font() starts SDL_ttf on first use, asks resolve() for the file
 * and opens the face if that size is new. resolve() tries a font file first and then searches
 * fontconfig for a family.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/render/RenderLog.h"
#include "engine/render/RenderPaths.h"

namespace eng {

namespace {

// Judges by the extension alone, ignoring case, so "A.TTF" passes whether or not such a file
// exists.
bool isFontFile(const std::string& name) {
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

// fontconfig's best match for a family (empty: any family) that also covers the given character.
std::pair<std::string, int> match(const std::string& family, FcChar32 mustCover) {
    std::pair<std::string, int> out{"", 0};
    FcPattern* pat = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    if (m) {
        FcChar8* file = nullptr;
        FcCharSet* chars = nullptr;
        int index = 0;
        // The family and language only rank the candidates, and fontconfig returns its nearest
        // font even for an unknown family. Only this test shows that the character can be drawn.
        bool covers = FcPatternGetCharSet(m, FC_CHARSET, 0, &chars) == FcResultMatch &&
                      FcCharSetHasChar(chars, mustCover);
        if (covers && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            // The file string belongs to the pattern m, so it is copied into out before m is
            // destroyed.
            out = {reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(m);
    }
    FcLangSetDestroy(langs);
    FcPatternDestroy(pat);
    return out;
}

} // namespace

FontCache& FontCache::getInstance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    shutdown();
    // Frees fontconfig's loaded configuration; every pattern we made is already destroyed.
    FcFini();
}

void FontCache::shutdown() {
    // Faces must be closed while SDL_ttf is still running. Pointers handed out by font() are
    // invalid from here on.
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
    fonts_.clear();
    if (ttfReady_ && TTF_WasInit())
        TTF_Quit();
    ttfReady_ = false;
}

std::pair<std::string, int> FontCache::resolve(const std::string& name) {
    auto it = resolved_.find(name);
    if (it != resolved_.end())
        return it->second;
    std::pair<std::string, int> out{"", 0};
    if (isFontFile(name)) {
        out.first = RenderPaths::resolve(name);
    }
    if (out.first.empty()) {
        // A family name, or a font file we do not ship: look the family up, Chinese-capable.
        std::string family = name;
        // For a file that was not found, the bare name serves as the family: "fonts/Foo.ttf" is
        // looked up as "Foo".
        auto slash = family.find_last_of('/');
        if (slash != std::string::npos)
            family = family.substr(slash + 1);
        if (isFontFile(family))
            family = family.substr(0, family.find_last_of('.'));
        const FcChar32 han = 0x724C; // a common Chinese character
        // Chinese coverage outranks the family: first the family with the character, then any font
        // with it, and only then the family with plain Latin.
        out = match(family, han);
        if (out.first.empty())
            out = match("", han);
        if (out.first.empty())
            out = match(family, 'A');
        if (out.first.empty())
            renderLogOnce("no-font:" + name, TAG, "no font found for \"" + name + "\"");
    }
    // An empty result is stored too, so an unknown name is searched for once. shutdown() leaves
    // this map as it is.
    resolved_[name] = out;
    return out;
}

TTF_Font* FontCache::font(const std::string& name, int size) {
    if (!ttfReady_) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            renderLogOnce("ttf-init", TAG, std::string("TTF_Init failed: ") + TTF_GetError());
            return nullptr;
        }
        ttfReady_ = true;
    }
    size = std::max(1, size);
    auto [file, index] = resolve(name);
    if (file.empty())
        return nullptr;
    // The key holds the file, not the name, so two names that resolve to the same file share one
    // face per size.
    auto key = std::make_tuple(file, index, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), size, index);
    if (!f) {
        renderLogOnce("open-font:" + file, TAG, "cannot open font " + file + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

} // namespace eng
