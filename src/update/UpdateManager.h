// UpdateManager: the hot update's loading and update screen. initUI puts the update layer on a scene
// at z 10001, above every root layer (the felt background, the game's name and the text under
// `login007`); removeUI takes it away. This is its least form: the manifest, the downloads and the
// restart come with the hot update's own module, so enterUIAfter only logs. One layer at a time;
// frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>

class UpdateManager {
public:
    static constexpr const char* TAG = "UpdateManager";
    static constexpr int ZORDER = 10001;

    static void initUI(const std::shared_ptr<eng::Node>& scene);
    static void removeUI();
    static void enterUIAfter();
    // The update layer, while it exists.
    static std::shared_ptr<eng::Node> layer();
};
