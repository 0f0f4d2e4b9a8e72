// The set-up every test of the client's screens stands on, in the order the client's start-up makes
// it: the framework fresh (the engine's director reset, the bus and log loaded, the event ids built),
// the English text and resource tables read from the source tree, fresh stores with the desk model
// made and one own uin (kMe) for every test, the game scene with its root layers running, and a bare
// table view on the game layer. Each step is one call, for fixtures that need only some of them.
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

#include <cstdint>
#include <memory>

namespace support {

// The own account's uin in every test of the client.
constexpr int64_t kMe = 1001;

inline void freshFramework() {
    eng::Director::getInstance()->reset();
    ko::load();
    ET::build();
}

// The English text table; the resource table (layouts, images, sounds by name). True when it
// loaded (the caller asserts it). A test without the resource table builds a view without layout.
inline bool loadTexts() {
    return GameTxt::load("en", readSourceRes);
}
inline bool loadResources() {
    return GameRes::load(readSourceRes);
}

// Fresh stores with the desk model and the own uin; the desk model.
inline Desk& freshStores(int64_t me = kMe) {
    Desk::install();
    auto& cache = Cache::instance();
    cache.reset();
    cache.user->data["uin"] = me;
    return *cache.desk;
}

inline std::shared_ptr<GameScene> runScene() {
    auto scene = GameScene::create();
    LayerManager::get().init(scene);
    eng::Director::getInstance()->runWithScene(scene);
    return scene;
}

// A table view with nothing built, on the game layer as the table module holds it.
inline std::shared_ptr<GameView> bareView(std::shared_ptr<GameViewHost> host = nullptr) {
    auto view = std::make_shared<GameView>();
    if (host) {
        view->setHost(host);
    }
    LayerManager::get().GameLayer->addChild(view);
    return view;
}

} // namespace support
