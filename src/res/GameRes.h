// GameRes: the resource paths (layouts, images, sprite sheets, fonts, animations) by key, the
// background preload list `preLoadingImg` and the sound table `all_music`, read from the data file
// "tables/GameRes.json" through the resource search paths. Paths are relative to the search paths.
// Loaded with the other modules on each run of the entry. Frame loop only.
#pragma once

#include "res/DataTable.h"

#include <string>
#include <vector>

class GameRes {
public:
    static constexpr const char* TAG = "GameRes";
    static constexpr const char* PATH = "tables/GameRes.json";

    static bool load(const DataTable::Reader& reader) { return table().load(PATH, reader); }

    static std::string path(const std::string& key) { return table().text(key); }
    // The path of a numbered pattern ("ui/x_%d.png"): its first "%d" written as n.
    static std::string path(const std::string& key, int n);
    static std::vector<std::string> list(const std::string& key) { return table().list(key); }
    // The path of a named pattern ("game/phiz/small_%s.png"): its first "%s" written as `name`.
    static std::string pathWith(const std::string& key, const std::string& name);
    // The sound file of an effect name of `all_music`; "" when absent.
    static std::string music(const std::string& name) { return table().entry("all_music", name); }
    static bool has(const std::string& key) { return table().has(key); }

    static DataTable& table();
};
