// Coin: one coin of the overlay's coin rain: a sprite turning through the coin frames of the
// preload list, falling under gravity from above the screen and bouncing off the bottom edge, losing
// speed at each bounce; it removes itself after its lifetime. Its motion is its own per-frame
// update, so it stops with the node. Frame-loop thread only.
#pragma once

#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include <memory>

class Coin : public eng::Sprite {
public:
    static constexpr const char* TAG = "Coin";
    static constexpr float GRAVITY = 1800; // points per second squared, downwards
    static constexpr float BOUNCE = 0.55f; // the share of the speed kept at a bounce
    static constexpr float LIFETIME = 3;   // seconds
    static constexpr int DEFAULT_COUNT = 30;
    static constexpr int MAX_COUNT = 100;

    // Drops {count} coins (default 30, at most 100) over the parent, which spans the screen.
    static void rain(const std::shared_ptr<eng::Node>& parent, const nlohmann::json& payload);

    eng::Vec2 velocity;

private:
    void move(float dt);
    float age_ = 0;
};
