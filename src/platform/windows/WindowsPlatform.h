// WindowsPlatform: the desktop stub of the platform bridge ("windows", every desktop build). No
// native side: every operation answers a fixed value or one of the development settings
// (DevSettings, read from the settings file) and does nothing else: no host call, no callback, no
// delay or guard (so failure and exit notices neither reset the sign-in try count nor empty the desk
// model). The one answer that comes later is that of a request for new addresses: like a host that
// fetches its server list first, the stub answers 0 ("ready": getOxaHost gives the settings' list)
// kReObtainAnswerSeconds later, once per request, on the engine's scheduler; so when the server is
// still away the connection asks again (at most once per 5 s, its tries of the list filling the time
// between) until it is back. The answer is short so that a server back meanwhile is tried soon. The login
// record is logged without its access token and sign. Made by PlatformLoader; frame-loop thread.
#pragma once

#include "platform/Platform.h"
#include "platform/windows/DevSettings.h"

#include <functional>

class WindowsPlatform : public Platform {
public:
    static constexpr const char* TAG = "WindowsPlatform";

    static constexpr float kReObtainAnswerSeconds = 0.5f;

    WindowsPlatform();
    explicit WindowsPlatform(DevSettings settings);
    ~WindowsPlatform() override;

    std::string name() const override { return "windows"; }

    int getOxaLoginType() override { return 4; }
    std::optional<Json> getOxaRegInfo() override;
    std::string getOxaOpenId() override { return settings_.accountId; }
    std::string getOxaAccessToken() override { return settings_.accessToken; }
    AddressList getOxaHost() override { return settings_.addresses; }
    int getOxaPort() override { return DevSettings::kDefaultPort; }
    void updateOxaHostAndPort(const AddressList&, const std::string&, int) override {}
    void requestOxaReObtainIP(IntCallback cb) override;
    int getOxaMethod() override { return 2; }
    void setOxaMethod(int) override {}
    Json getOxaCreateArgs() override;
    std::string getOxaInviteCode() override { return settings_.inviteCode; }
    int getOxaEnterSource() override { return 0; }
    Json getRemarksName() override { return Json::array(); }
    void notifyOxaSuccess(const Json& notice) override;
    // Type 1 (signed in elsewhere) ends the game, as a phone's host app closes the game then: the
    // hook set by the desktop executable stops its frame loop (without one it is only logged).
    void notifyOxaError(const std::optional<Json>& notice) override;
    static void setGameEnd(std::function<void()> end);
    void notifyOxaExit(const Json&) override {}
    bool judgeInBack() override { return true; }
    bool getOxaIsAccountChange() override { return false; }
    void inviteOxaFriend(const Json&) override {}
    void addOxaFriend(const std::string&, const std::string&, JsonCallback) override {}
    void shareOxa(const std::string&, int) override {}
    std::optional<std::string> produceQRCode(const std::string& text) override;
    bool isOpenSound() override { return true; }
    void startRecordVoice(const std::string&, int, JsonCallback) override {}
    void stopRecordVoice(JsonCallback) override {}
    void cancelRecordVoice() override {}
    void playRecordVoice(const std::string&) override {}
    void stopPlayingVoice() override {}
    bool convertAmrToWav(const std::optional<std::string>&, const std::optional<std::string>&) override {
        return false;
    }
    std::string getVoiceCacheDirectory() override;
    std::string getImageCacheDirectory() override;
    void toAuthorityLayer() override {}
    void setHeaderStatus(int) override {}
    void goShop() override {}
    void simpleAudioEngineEnd(std::function<void()>, std::function<void()>) override {}

    std::string getBaseVersion() override { return "1.0.73"; }
    std::string getKey() override { return settings_.signingKey; }
    bool isDebugEnv() override { return true; }
    std::string getLang() override { return "en"; }
    void playVibrate(std::optional<int>) override {}
    int getBatteryLevel() override { return 50; }
    bool isEnabledWifi() override { return false; }
    bool isEnabledGPRS() override { return true; }
    // With debug "1" the report is appended to the text stored under "error"; nothing is uploaded.
    void uploadError(const Json& report) override;
    void uploadFile(const Json&) override {}
    void removeWebView() override {}
    void sendUinToBugly(const std::string&) override {}
    int startVoiceRecognition(RecognitionCallback) override { return 0; }
    int getVoiceRecognitionVolume() override { return 0; }

    void takePhoto() override;
    void selectPhoto() override;

    void gameIsOver() {}

    const DevSettings& settings() const { return settings_; }

private:
    DevSettings settings_;
    unsigned reObtainAsks_ = 0;
};
