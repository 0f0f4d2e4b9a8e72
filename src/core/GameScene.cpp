/*
 * Makes an empty scene that fills the window and carries its tag as its node name; content is
 * added by others.
 */
#include "core/GameScene.h"

#include "engine/core/Director.h"

std::shared_ptr<GameScene> GameScene::create() {
    auto s = std::make_shared<GameScene>();
    // The window size is read once, at creation, so the director must already know it by then.
    s->setContentSize(eng::Director::getInstance()->getWinSize());
    s->setName(TAG);
    return s;
}
