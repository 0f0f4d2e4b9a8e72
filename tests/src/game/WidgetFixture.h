// WidgetFixture: the scene the table widgets' tests stand on: the engine's director with the game
// scene and its root layers, the framework's bus and log, the event names, the resource and English
// text tables read from the source tree, the stores with an empty desk model and the own uin, and a
// bare table view on the game layer as the widgets' root, all from the harness of tests/support. The
// clock is stepped by hand (`run`, in frames of 10 ms); `heard` records the payloads of the events a
// test listens to; `logged` collects the log records.
#pragma once

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "modules/game/GameView.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "src/res/TestRes.h"
#include "support/Clock.h"
#include "support/EventRecorder.h"
#include "support/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

class WidgetFixture : public ::testing::Test, public support::EventRecorder {
protected:
    static constexpr int64_t kMe = support::kMe;

    void SetUp() override {
        support::freshFramework();
        captureLog();
        ASSERT_TRUE(support::loadResources());
        ASSERT_TRUE(support::loadTexts());
        support::freshStores(kMe);
        scene = support::runScene();
        view = support::bareView();
    }
    void TearDown() override {
        releaseLog();
        eng::Director::getInstance()->reset();
    }

    // Steps the clock by `seconds` in frames of `step`.
    static void run(double seconds, double step = 0.01) { support::runClock(seconds, step); }
    static double now() { return support::engineTime(); }
    static eng::Size win() { return eng::Director::getInstance()->getWinSize(); }
    static Desk& desk() { return *Cache::instance().desk; }

    std::shared_ptr<GameScene> scene;
    std::shared_ptr<GameView> view;
};

// The image a sprite shows ("" for none).
template <class S> std::string shownImage(const S& sprite) {
    const auto frame = sprite.getSpriteFrame();
    return frame ? frame->name : std::string();
}
