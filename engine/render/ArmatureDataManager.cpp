/*
 * Reads armature files with nlohmann/json into plain structs and keeps them by name for
 * Armature::create. A file without an "armatures" array is refused whole, while inside a good file
 * a malformed entry is skipped or falls back to defaults. files_ records what was loaded,
 * armatures_ the result.
 */
#include "engine/render/ArmatureDataManager.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/render/RenderLog.h"
#include "engine/render/RenderPaths.h"

namespace eng {

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager m;
    return m;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    if (files_.count(file))
        return true;
    std::string path = RenderPaths::resolve(file);
    nlohmann::json j;
    if (!path.empty()) {
        std::ifstream in(path);
        // With exceptions turned off, a syntax error yields a discarded value, which the test
        // below catches; an unreadable file counts as empty input and ends the same way.
        j = nlohmann::json::parse(in, nullptr, false);
    }
    if (path.empty() || j.is_discarded() || !j.is_object() || !j.contains("armatures") ||
        !j["armatures"].is_array()) {
        renderLogOnce("armature:" + file, TAG, "missing or malformed armature file \"" + file + "\"");
        // The file is not recorded, so a later call tries it again.
        return false;
    }
    for (const auto& a : j["armatures"]) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string())
            continue;
        ArmatureData d;
        d.name = a["name"].get<std::string>();
        if (a.contains("size") && a["size"].is_array() && a["size"].size() == 2 && a["size"][0].is_number() &&
            a["size"][1].is_number())
            d.size = Size(a["size"][0].get<float>(), a["size"][1].get<float>());
        if (a.contains("movements") && a["movements"].is_array()) {
            for (const auto& m : a["movements"]) {
                if (!m.is_object())
                    continue;
                ArmatureMovement mv;
                // A movement without a name is kept under an empty one; dropping it would shift
                // the indices that playWithIndex uses.
                mv.name = m.contains("name") && m["name"].is_string() ? m["name"].get<std::string>() : "";
                // A duration of 0 or -1 becomes 0.01, which keeps the division in Armature::draw
                // and the cycle loop in ArmatureAnimation::update on a positive length.
                if (m.contains("duration") && m["duration"].is_number())
                    mv.duration = std::max(0.01f, m["duration"].get<float>());
                mv.loop = m.contains("loop") && m["loop"].is_boolean() && m["loop"].get<bool>();
                if (m.contains("frames") && m["frames"].is_array())
                    for (const auto& f : m["frames"])
                        if (f.is_string())
                            mv.frames.push_back(f.get<std::string>());
                d.movements.push_back(std::move(mv));
            }
        }
        addArmatureData(d);
    }
    files_.insert(file);
    return true;
}

void ArmatureDataManager::addArmatureData(const ArmatureData& data) {
    armatures_[data.name] = data;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : &it->second;
}

void ArmatureDataManager::removeAll() {
    // Both go together: with files_ left filled, addArmatureFileInfo would return true without
    // loading anything.
    armatures_.clear();
    files_.clear();
}

} // namespace eng
