// Util: a capture of the screen shared through the host app.
#include "common/Util.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/FileUtils.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "platform/Platform.h"

#include <cmath>

bool Util::captureScreenToShare(int type) {
    auto* director = eng::Director::getInstance();
    const auto& scene = director->getRunningScene();
    const auto& platform = ko::get().platform;
    if (!scene || !platform) {
        loge("no scene or platform bridge to share the screen with", TAG);
        return false;
    }
    const auto size = director->getWinSize();
    auto picture = eng::RenderTexture::create(static_cast<int>(std::lround(size.width)),
                                              static_cast<int>(std::lround(size.height)));
    if (!picture) {
        return false;
    }
    picture->clear(eng::Color4B::BLACK);
    picture->render(*scene);
    const std::string path = eng::FileUtils::getInstance().getWritablePath() + SHARE_CAPTURE_FILE;
    if (!picture->saveToFile(path)) {
        return false;
    }
    platform->shareOxa(path, type);
    return true;
}
