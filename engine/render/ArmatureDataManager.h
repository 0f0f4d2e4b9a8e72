// ArmatureDataManager: the registry of skeletal-animation files (our stand-in format: no bones, no
// skinning; each movement is a named duration with optional picture frames spread evenly over it).
// Armature file (JSON):
//   {"armatures": [{"name": "zuoxia", "size": [w, h],
//                   "movements": [{"name": "play", "duration": 0.8, "loop": true,
//                                  "frames": ["<sheet frame or image name>", ...]}]}]}
// A file registers every armature it holds under its name; registering a file twice is a no-op.
// Process-wide singleton, frame-loop thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math/Size.h"

namespace eng {

struct ArmatureMovement {
    std::string name;
    float duration = 1.f;
    bool loop = false;
    std::vector<std::string> frames;
};

struct ArmatureData {
    std::string name;
    Size size{120.f, 120.f};
    std::vector<ArmatureMovement> movements;
};

class ArmatureDataManager {
public:
    static constexpr const char* TAG = "ArmatureDataManager";
    static ArmatureDataManager& getInstance();

    // False (logged once) when the file is missing or malformed.
    bool addArmatureFileInfo(const std::string& file);
    void addArmatureData(const ArmatureData& data);
    const ArmatureData* getArmatureData(const std::string& name) const;
    bool hasArmature(const std::string& name) const { return getArmatureData(name) != nullptr; }
    void removeAll();

private:
    std::unordered_map<std::string, ArmatureData> armatures_;
    std::unordered_set<std::string> files_;
};

} // namespace eng
