/*
 * Reads JSON sprite sheets into named frames and looks frames up by name, falling back to a whole
 * image. All frames live in one map whichever sheet or caller they came from, so a later frame
 * replaces an earlier one of the same name. A second set remembers which sheets were loaded.
 */
#include "engine/render/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/render/RenderLog.h"
#include "engine/render/RenderPaths.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet) {
    // The key is the name as passed, not the resolved path.
    if (sheets_.count(sheet))
        return true;
    std::string path = RenderPaths::resolve(sheet);
    if (path.empty()) {
        renderLogOnce("missing-sheet:" + sheet, TAG, "missing sprite sheet \"" + sheet + "\"");
        return false;
    }
    std::ifstream in(path);
    // With exceptions off, text that is not JSON gives a discarded value, which the next check
    // catches.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("texture") || !j["texture"].is_string() ||
        !j.contains("frames") || !j["frames"].is_object()) {
        renderLog(TAG, "malformed sprite sheet " + path);
        return false;
    }
    std::string image = RenderPaths::dirOf(path) + j["texture"].get<std::string>();
    auto& textures = TextureCache::getInstance();
    // Asked before addImage, which would answer with the placeholder, and frames would then be cut
    // from that.
    if (!textures.hasImage(image)) {
        renderLog(TAG, "sprite sheet " + path + " names a missing image " + image);
        return false;
    }
    std::shared_ptr<Texture> tex = textures.addImage(image);
    for (auto& [name, r] : j["frames"].items()) {
        const auto& frame = r; // a lambda may not name a structured binding (clang before 16)
        // A missing or non-numeric field reads as 0, so a frame without w or h is rejected below.
        auto num = [&frame](const char* k) {
            return frame.contains(k) && frame[k].is_number() ? frame[k].get<float>() : 0.f;
        };
        Rect rect(num("x"), num("y"), num("w"), num("h"));
        // In an image 128 wide, x 100 with w 64 reaches 164, so that frame is skipped and the
        // others still load.
        if (rect.size.width <= 0 || rect.size.height <= 0 || rect.getMaxX() > tex->width() ||
            rect.getMaxY() > tex->height()) {
            renderLog(TAG, "sprite sheet " + path + ": frame " + name + " lies outside its image");
            continue;
        }
        auto f = std::make_shared<SpriteFrame>();
        f->texture = tex;
        f->rect = rect;
        f->name = name;
        frames_[name] = f;
    }
    // Reached only on success, so a sheet that failed is tried again on the next call.
    sheets_.insert(sheet);
    return true;
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    if (frame)
        frames_[name] = std::move(frame);
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::frameFor(const std::string& nameOrImage) {
    if (auto f = getSpriteFrameByName(nameOrImage))
        return f;
    // This frame is not stored: each such call makes a new one around the texture.
    return SpriteFrame::wholeTexture(TextureCache::getInstance().addImage(nameOrImage), nameOrImage);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both are cleared together; a sheet left in sheets_ would count as loaded and never bring its
    // frames back.
    frames_.clear();
    sheets_.clear();
}

} // namespace eng
