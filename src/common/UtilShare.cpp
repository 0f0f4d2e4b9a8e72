// Util: a capture of the screen shared through the host app.
#include "common/Util.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/FileUtils.h"
#include "framework/log/Log.h"

#include <cmath>

namespace {
// Draws the running scene into an image file and passes its path to a share step kept here.
// setShareStep must have stored a step first; without one, or without a scene,
// captureScreenToShare logs and returns false.
Util::ShareStep& shareStep() {
    static Util::ShareStep step;
    return step;
}
} // namespace

void Util::setShareStep(ShareStep step) {
    shareStep() = std::move(step);
}

bool Util::captureScreenToShare(int type) {
    auto* director = eng::Director::getInstance();
    const auto& scene = director->getRunningScene();
    // A copy, so a step that calls setShareStep while running does not replace the function being
    // executed.
    const ShareStep share = shareStep();
    if (!scene || !share) {
        loge("no scene or share step to share the screen with", TAG);
        return false;
    }
    const auto size = director->getWinSize();
    auto picture = eng::RenderTexture::create(static_cast<int>(std::lround(size.width)),
                                              static_cast<int>(std::lround(size.height)));
    if (!picture) {
        return false;
    }
    // Whatever the scene leaves unpainted comes out black.
    picture->clear(eng::Color4B::BLACK);
    picture->render(*scene);
    const std::string path = eng::FileUtils::getInstance().getWritablePath() + SHARE_CAPTURE_FILE;
    if (!picture->saveToFile(path)) {
        return false;
    }
    // The result is the step's own answer.
    return share(path, type);
}
