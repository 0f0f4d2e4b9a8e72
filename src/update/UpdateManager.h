// UpdateManager: the hot update's loading and update screen. initUI puts the update layer on a scene
// at z 10001, above every root layer (the felt background, the game's name and the text under
// `login007`); removeUI takes it away. This is its least form: the manifest, the downloads and the
// restart come with the hot update's own module, so enterUIAfter only logs. isUpdateDue is the
// decision the sign-in takes once the configuration is stored: with no patch, patch_status 0, right
// after an update's restart, or an optional patch the player skipped, there is no update and the
// start-up goes on to the profile and the desk. One layer at a time; frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <nlohmann/json.hpp>

#include <memory>

class UpdateManager {
public:
    static constexpr const char* TAG = "UpdateManager";
    static constexpr int ZORDER = 10001;

    static void initUI(const std::shared_ptr<eng::Node>& scene);
    static void removeUI();
    static void enterUIAfter();
    // Whether the patch record of the sign-in reply ({patch_status, ...}, maybe empty) starts an update.
    static bool isUpdateDue(const nlohmann::json& patch, bool alreadyUpdated, bool skippedOptional);
    // The update layer, while it exists.
    static std::shared_ptr<eng::Node> layer();
};
