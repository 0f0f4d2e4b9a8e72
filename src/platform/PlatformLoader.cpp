/*
 * Picks the bridge by device platform name, publishes it and fills the globals that go with it.
 * load sets the native class names first because the Android and iOS bridges copy them in their
 * constructors. Only with a bridge in place does it install the share step and set the remaining
 * presets.
 */
#include "platform/PlatformLoader.h"

#include "common/Util.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "platform/android/AndroidPlatform.h"
#include "platform/ios/IosPlatform.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/config/GameGlobals.h"

std::shared_ptr<Platform> PlatformLoader::make(const std::string& platformName) {
    if (platformName == "android") {
        return std::make_shared<AndroidPlatform>();
    }
    if (platformName == "ios") {
        return std::make_shared<IosPlatform>();
    }
    if (platformName == "windows") {
        return std::make_shared<WindowsPlatform>();
    }
    loge("no platform bridge for the device platform " + platformName, TAG);
    return nullptr;
}

Util::ShareStep PlatformLoader::shareStep() {
    return [](const std::string& path, int type) {
        // Looked up at share time, not captured, so a bridge stored by a later load is the one
        // used.
        const auto& platform = ko::get().platform;
        if (!platform) {
            loge("no platform bridge to share " + path + " with", TAG);
            return false;
        }
        platform->shareOxa(path, type);
        return true;
    };
}

bool PlatformLoader::load() {
    GameGlobals& g = G();
    g.ANDROID_CLASS_NAME = "com/korvel/texas/util/Util";
    g.OBJC_CLASS_NAME = "IOSNative";
    auto platform = make(ko::device().platform);
    // Stored even when null, so a failed load also drops an earlier bridge.
    ko::get().platform = platform;
    if (!platform) {
        return false;
    }
    Util::setShareStep(shareStep());
    g.GAME_BASE_VERSION = platform->getBaseVersion();
    g.GAME_PAKAGENAME = "com.korvel.texas";
    g.GAME_VERSION_CODE = "1";
    g.GAME_CHANNEL_NAME = "HW_MAIN";
    return true;
}
