// GameScene: the client's one scene, made by the start-up routine once per run of the entry (a
// hot-update restart makes a new one that replaces the running scene). Nothing of its own.
#pragma once

#include "engine/core/Scene.h"

#include <memory>

class GameScene : public eng::Scene {
public:
    static constexpr const char* TAG = "GameScene";
    static std::shared_ptr<GameScene> create();
};
