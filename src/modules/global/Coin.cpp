/*
 * Scatters a shower of coin sprites and integrates their motion frame by frame. rain creates the
 * coins, gives each a random place and speed and schedules its per-frame callback; move then
 * advances one coin until its age reaches the lifetime.
 */
#include "modules/global/Coin.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "res/GameRes.h"

#include <algorithm>
#include <random>

void Coin::rain(const std::shared_ptr<eng::Node>& parent, const nlohmann::json& payload) {
    if (!parent) {
        return;
    }
    int count = DEFAULT_COUNT;
    if (payload.is_object() && payload.contains("count") && payload["count"].is_number()) {
        count = std::clamp(payload["count"].get<int>(), 0, MAX_COUNT);
    }
    const auto frames = GameRes::list("preLoadingImg");
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    auto& random = ko::random();
    for (int i = 0; i < count; ++i) {
        auto coin = std::make_shared<Coin>();
        if (!frames.empty()) {
            coin->setTexture(frames.front());
            coin->runAction(
                eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, 0.08f))));
        }
        coin->setPosition(unit(random) * win.width, win.height + unit(random) * 300);
        coin->velocity = eng::Vec2((unit(random) - 0.5f) * 200, -unit(random) * 200);
        // A strong pointer in the callback would make the coin own itself through its own update,
        // and it would never be freed.
        std::weak_ptr<Coin> weak = coin;
        coin->scheduleUpdate([weak](float dt) {
            if (const auto self = weak.lock()) {
                self->move(dt);
            }
        });
        parent->addChild(coin);
    }
}

void Coin::move(float dt) {
    age_ += dt;
    if (age_ >= LIFETIME) {
        removeFromParent(true);
        return;
    }
    velocity.y -= GRAVITY * dt;
    eng::Vec2 p = getPosition() + velocity * dt;
    const float floor = getContentSize().height / 2;
    // The speed test leaves a coin that is already rising alone, so a bounce is not turned back
    // into a fall. A landing at -1000 leaves at 550.
    if (p.y < floor && velocity.y < 0) {
        p.y = floor;
        velocity.y = -velocity.y * BOUNCE;
    }
    setPosition(p);
}
