// TexasGame: the start-up and sign-in module, one instance per run of the entry. Loading it makes the
// voice player and the emoticon player (and prepares the latter). enterScene, called once by the
// entry, builds the scene, its root layers and the module registry, shows the overlay, preloads the
// listed images, runs the scene and puts up the loading screen; the sign-in chain that follows each
// opened connection hangs on the handlers it registers: sign in (TexasGameLogin.cpp), store the
// player record and the checked configuration, decide on the hot update, ask for the own profile,
// then enter the desk (TexasGameDesk.cpp). A failed sign-in is retried 3 s later while the try count
// is at most 3, then toasted and reported to the host app with its failure type. uploadError hands
// an error report to the platform bridge. The sign-in body holds the access token and sign: it is
// never logged. Frame-loop thread only.
#pragma once

#include "res/config/HostFailure.h"

#include "core/GameScene.h"

#include <nlohmann/json.hpp>

#include <cstdint>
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
    void signIn(int cmd, const nlohmann::json& body);
    void onLoginSuccess(const nlohmann::json& body);
    void doneConfig();
    void enterHotUpdate();
    void getUserInfoFromServer();
    void enterDesk();
    void requestEnterGame(const nlohmann::json& body);

    // The sign-in command of a host login type.
    static int signInCommand(int loginType);
    // The entry body of the create form from the host's create arguments.
    static nlohmann::json createDeskBody(const nlohmann::json& args);
    // A host value as a whole number, rounded half up; 0 when absent, not a number or beyond 64 bits.
    static int64_t wholeNumber(const nlohmann::json& value);

    // The report {host, content, channel, uid, debug, version}, handed to the platform bridge.
    void uploadError(const std::string& text);
    static nlohmann::json errorReport(const std::string& text);

    const std::shared_ptr<GameScene>& scene() const { return scene_; }
    // Tells the instances of successive runs apart (late answers of an earlier run are dropped).
    uint64_t runId() const { return runId_; }

    int loginTryNum = 0;
    double loadingDelayTime = 0.1;
    int inputDeskTryNum = 0;

    static constexpr int kLoginRetries = 3;
    static constexpr float kLoginRetryDelay = 1.0f;
    static constexpr double kProfileTimeout = 10.0;
    static constexpr int kProfileRepeats = 2;
    static constexpr float kEnterDelay = 0.05f;

private:
    void computeUpdateFileMd5();
    // A sign-in attempt that reached no stored configuration.
    void failLogin(HostFailure type);
    void requestUserInfo();
    // The toast of a failure type, then its notice to the host app.
    static void reportFailure(HostFailure failure);

    static uint64_t newRunId() {
        static uint64_t last = 0;
        return ++last;
    }

    std::shared_ptr<GameScene> scene_;
    uint64_t runId_ = newRunId();
};
