// SpriteFrameCache: named frames from sprite sheets in our format, a JSON file (whatever its
// extension, ".plist" included):
//   {"texture": "<image, relative to the sheet file's folder>",
//    "frames": {"<frame name>": {"x": 0, "y": 0, "w": 64, "h": 64}, ...}}
// frameFor(name) gives a sheet frame by name, else the whole image of that name (or the placeholder
// image, logged once), so frame animations may name sheet frames and image files alike.
// Process-wide singleton, frame-loop thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static constexpr const char* TAG = "SpriteFrameCache";
    static SpriteFrameCache& getInstance();

    // Loads a sheet once; false (and a log line) when the file or its image is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& sheet);
    bool isSpriteFramesWithFileLoaded(const std::string& sheet) const { return sheets_.count(sheet) > 0; }
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);
    // A sheet frame, or nullptr.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    // A sheet frame, else the whole image of that name (placeholder when missing); never null.
    std::shared_ptr<SpriteFrame> frameFor(const std::string& nameOrImage);
    void removeSpriteFrames();

private:
    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> frames_;
    std::unordered_set<std::string> sheets_;
};

} // namespace eng
