/*
 * Makes a scene and gives it the Director's window size, read once here.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace eng {

std::shared_ptr<Scene> Scene::create() {
    auto s = std::make_shared<Scene>();
    s->setContentSize(Director::getInstance()->getWinSize());
    return s;
}

} // namespace eng
