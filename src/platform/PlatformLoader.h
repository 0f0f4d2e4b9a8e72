// PlatformLoader: the platform init. Chooses the bridge variant by the device platform of `ko.device`
// ("android", "ios", or "windows" for every desktop build) and
// stores it as `ko.platform`, then fills the globals the bridge provides: the native class names,
// GAME_BASE_VERSION and the presets of the package name, version code and channel, and installs the
// utilities' share step. Run once per load of the modules, after the framework and before the stores
// and the network client.
#pragma once

#include "common/Util.h"
#include "platform/Platform.h"

#include <memory>
#include <string>

class PlatformLoader {
public:
    static constexpr const char* TAG = "PlatformLoader";

    // The variant for a device platform name; null (logged) for a name without one.
    static std::shared_ptr<Platform> make(const std::string& platformName);
    // The utilities' share step: hands the file to `ko.platform`'s shareOxa; false without a bridge.
    static Util::ShareStep shareStep();
    // The whole init; false when the device platform has no variant (ko.platform stays empty).
    static bool load();
};
