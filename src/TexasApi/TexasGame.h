// TexasGame: the start-up and sign-in module, one instance per run of the entry. Loading it makes the
// voice player and the emoticon player (and prepares the latter). enterScene, called once by the
// entry, builds the scene, its root layers and the module registry, shows the overlay, preloads the
// listed images, runs the scene and puts up the loading screen; the sign-in chain that follows each
// opened connection hangs on the handlers it registers. uploadError hands an error report to the
// platform bridge. Frame-loop thread only.
#pragma once

#include "core/GameScene.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class TexasGame {
public:
    static constexpr const char* TAG = "TexasGame";

    // Loads the module anew (a new instance, a new voice player and emoticon player).
    static void load();
    static TexasGame& get();

    void enterScene();
    // Reads the host's server list and connects; true when there was a list.
    bool init();
    void reLogin();
    void login();
    void getUserInfoFromServer();

    // The report {host, content, channel, uid, debug, version}, handed to the platform bridge.
    void uploadError(const std::string& text);
    static nlohmann::json errorReport(const std::string& text);

    const std::shared_ptr<GameScene>& scene() const { return scene_; }

    int loginTryNum = 0;
    double loadingDelayTime = 0.1;
    int inputDeskTryNum = 0;

private:
    void computeUpdateFileMd5();

    std::shared_ptr<GameScene> scene_;
};
