// TestPlatform: the desktop stub that every test of the client installs as its platform
// (ko::get().platform). It records what the client tells the host app and asks of the device, in
// order, and answers the few questions a test sets (entry method, create arguments, background,
// account change, battery, sound switch); everything else is the desktop build's own answer. Two
// answers are held instead of given, for the test to give: the voice recorder's (startAnswer,
// stopAnswer) and, with holdReObtain, the new address list's. Frame-loop thread only.
#pragma once

#include "engine/core/Director.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "platform/windows/WindowsPlatform.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TestPlatform : public WindowsPlatform {
public:
    TestPlatform() : WindowsPlatform(DevSettings::defaults()) {}

    // --- the host app: entry, notices, the web view ---
    int getOxaMethod() override { return method.value_or(WindowsPlatform::getOxaMethod()); }
    Json getOxaCreateArgs() override { return createArgs.value_or(WindowsPlatform::getOxaCreateArgs()); }
    void setOxaMethod(int m) override { methods.push_back(m); }
    void notifyOxaSuccess(const Json& notice) override { successes.push_back(notice); }
    void notifyOxaError(const std::optional<Json>& notice) override {
        errors.push_back(notice.value_or(Json()));
        errorAt.push_back(eng::Director::getInstance()->getTotalTime());
    }
    void notifyOxaExit(const Json& notice) override { exits.push_back(notice); }
    bool judgeInBack() override {
        calls.emplace_back("judgeInBack");
        return inBack;
    }
    bool getOxaIsAccountChange() override {
        calls.emplace_back("accountChange");
        return accountChange;
    }
    void removeWebView() override { calls.emplace_back("removeWebView"); }
    void shareOxa(const std::string& filepath, int type) override { shares.emplace_back(filepath, type); }
    void inviteOxaFriend(const Json& invitation) override { invitations.push_back(invitation); }
    // The request is kept and its answer held for the test to give (friendAnswer).
    void addOxaFriend(const std::string& openid, const std::string& message, JsonCallback cb) override {
        friendRequests.emplace_back(openid, message);
        friendAnswer = std::move(cb);
    }
    std::optional<std::string> produceQRCode(const std::string& text) override {
        qrTexts.push_back(text);
        return qrImage;
    }
    void uploadFile(const Json& upload) override { uploads.push_back(upload); }

    // --- the connection's addresses ---
    void requestOxaReObtainIP(IntCallback cb) override {
        ++reObtainAsks;
        if (holdReObtain) {
            reObtainCallback = std::move(cb);
        } else {
            WindowsPlatform::requestOxaReObtainIP(std::move(cb));
        }
    }
    void updateOxaHostAndPort(const AddressList& list, const std::string& ip, int port) override {
        reported.push_back(reorderAddressList(list, ip, port));
    }

    // --- the device: sound, voice, vibration, battery, status bar ---
    bool isOpenSound() override { return soundOn; }
    void startRecordVoice(const std::string& path, int, JsonCallback cb) override {
        recordPaths.push_back(path);
        startAnswer = std::move(cb);
    }
    void stopRecordVoice(JsonCallback cb) override { stopAnswer = std::move(cb); }
    // Records whether the voice player still counted a recording when it was dropped.
    void cancelRecordVoice() override {
        calls.emplace_back(VoiceManager::get().isRecordingVoice ? "cancelRecordVoice(recording)"
                                                                : "cancelRecordVoice");
    }
    void playVibrate(std::optional<int> ms) override { vibrations.push_back(ms.value_or(0)); }
    int getBatteryLevel() override { return battery; }
    void setHeaderStatus(int headerSwitch) override { headerSwitches.push_back(headerSwitch); }

    // The `type` of the i-th error notice; -1 for a notice without one.
    int errorType(std::size_t i) const {
        const Json& e = errors.at(i);
        return e.is_object() ? e.value("type", -1) : -1;
    }
    bool called(const std::string& name) const {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }

    // The answers a test sets.
    std::optional<int> method;
    std::optional<Json> createArgs;
    bool inBack = true;
    bool accountChange = false;
    bool soundOn = true;
    int battery = 50;
    bool holdReObtain = false;
    std::optional<std::string> qrImage; // the QR image's path the host hands back (none: the desktop's)

    // What was told and asked, in order.
    std::vector<int> methods;
    std::vector<Json> successes, errors, exits, uploads;
    std::vector<double> errorAt; // the engine time of each error notice
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, int>> shares;
    std::vector<Json> invitations;
    std::vector<std::pair<std::string, std::string>> friendRequests; // openid, message
    JsonCallback friendAnswer;
    std::vector<std::string> qrTexts;
    int reObtainAsks = 0;
    IntCallback reObtainCallback;
    std::vector<AddressList> reported;
    std::vector<std::string> recordPaths;
    JsonCallback startAnswer, stopAnswer;
    std::vector<int> vibrations;
    std::vector<int> headerSwitches;
};
