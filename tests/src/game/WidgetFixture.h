// WidgetFixture: the scene the table widgets' tests stand on: the engine's director with the game
// scene and its root layers, the framework's bus and log, the event names, the resource and English
// text tables read from the source tree, the stores with an empty desk model, and a bare table view on
// the game layer as the widgets' root. The clock is stepped by hand (`run`); `heard` records the
// payloads of the events a test listens to; `logged` collects the log records.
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

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        ko::load();
        ko::log().setSink([this](const std::string& record) { logged.push_back(record); });
        ET::build();
        ASSERT_TRUE(GameRes::load(readSourceRes));
        ASSERT_TRUE(GameTxt::load("en", readSourceRes));
        Desk::install();
        Cache::instance().reset();
        scene = GameScene::create();
        LayerManager::get().init(scene);
        eng::Director::getInstance()->runWithScene(scene);
        view = std::make_shared<GameView>();
        LayerManager::get().GameLayer->addChild(view);
    }
    void TearDown() override {
        ko::log().setSink({});
        eng::Director::getInstance()->reset();
    }

    // Steps the clock by `seconds` in frames of `step`.
    static void run(double seconds, double step = 0.01) {
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->tick(static_cast<float>(step));
        }
    }
    static double now() { return eng::Director::getInstance()->getTotalTime(); }
    static eng::Size win() { return eng::Director::getInstance()->getWinSize(); }

    // Records every payload of the event, with the clock time it came at.
    void listen(int id) {
        ko::event().addEvent(id, [this, id](const std::any& p) {
            heard[id].push_back(p);
            heardAt[id].push_back(now());
        });
    }
    std::vector<nlohmann::json> heardTables(int id) {
        std::vector<nlohmann::json> out;
        for (const auto& p : heard[id]) {
            const auto* j = std::any_cast<nlohmann::json>(&p);
            out.push_back(j ? *j : nlohmann::json());
        }
        return out;
    }
    int loggedWith(const std::string& text) const {
        int n = 0;
        for (const auto& r : logged) {
            n += r.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    static Desk& desk() { return *Cache::instance().desk; }

    std::shared_ptr<GameScene> scene;
    std::shared_ptr<GameView> view;
    std::map<int, std::vector<std::any>> heard;
    std::map<int, std::vector<double>> heardAt;
    std::vector<std::string> logged;
};

// The image a sprite shows ("" for none).
template <class S> std::string shownImage(const S& sprite) {
    const auto frame = sprite.getSpriteFrame();
    return frame ? frame->name : std::string();
}
