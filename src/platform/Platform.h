// Platform: the bridge `ko.platform` to the phone and to the host app that embeds the client.
// One abstract operation set with one variant per device platform (android/, ios/, windows/), made
// once by `PlatformLoader` and owned by it for the run (a hot-update restart makes a new one). Every
// operation runs on the frame loop and none waits: what the host produces later arrives through a
// callback on the frame loop. Records are nlohmann::json tables with the host's field names.
#pragma once

#include "platform/ServerAddress.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

class Platform {
public:
    static constexpr const char* TAG = "Platform";

    using Json = nlohmann::json;
    using IntCallback = std::function<void(int)>;
    using JsonCallback = std::function<void(const Json&)>;
    // The host's reports of a speech recognition: (status, error code, text), with the codes of
    // SpeechToTextStatus; called on the frame loop, once per report, for as long as it runs.
    using RecognitionCallback = std::function<void(int status, int errcode, const std::string& text)>;

    virtual ~Platform() = default;

    // The device platform this variant serves: "android", "ios" or "windows".
    virtual std::string name() const = 0;

    // --- host-app interface class ---
    virtual int getOxaLoginType() = 0;
    // The login record {os, openid, access_token, sign, channel, version, lang, nick, pkg_name, res_md5};
    // nothing when the host cannot be asked.
    virtual std::optional<Json> getOxaRegInfo() = 0;
    virtual std::string getOxaOpenId() = 0;
    virtual std::string getOxaAccessToken() = 0;
    virtual AddressList getOxaHost() = 0;
    virtual int getOxaPort() = 0;
    // Reports `list` to the host with the working address (ip, port) first.
    virtual void updateOxaHostAndPort(const AddressList& list, const std::string& ip, int port) = 0;
    // The host answers once with a result code: 0 = new addresses are ready.
    virtual void requestOxaReObtainIP(IntCallback cb) = 0;
    virtual int getOxaMethod() = 0;
    virtual void setOxaMethod(int method) = 0;
    virtual Json getOxaCreateArgs() = 0;
    virtual std::string getOxaInviteCode() = 0;
    virtual int getOxaEnterSource() = 0;
    // Entries {nick, openid} keyed by the host's key of the friend (an object) or a list of them.
    virtual Json getRemarksName() = 0;
    virtual void notifyOxaSuccess(const Json& notice) = 0;
    // {type}; absent notice or type counts as 2. Sent 1 s late; a notice raised while one is pending
    // is dropped.
    virtual void notifyOxaError(const std::optional<Json>& notice) = 0;
    // {reason, poker_id}; a second notice within 0.2 s is dropped.
    virtual void notifyOxaExit(const Json& notice) = 0;
    virtual bool judgeInBack() = 0;
    virtual bool getOxaIsAccountChange() = 0;
    virtual void inviteOxaFriend(const Json& invitation) = 0;
    virtual void addOxaFriend(const std::string& openid, const std::string& message, JsonCallback cb) = 0;
    virtual void shareOxa(const std::string& filepath, int type) = 0;
    virtual std::optional<std::string> produceQRCode(const std::string& text) = 0;
    virtual bool isOpenSound() = 0;
    virtual void startRecordVoice(const std::string& filePath, int duration, JsonCallback cb) = 0;
    virtual void stopRecordVoice(JsonCallback cb) = 0;
    virtual void cancelRecordVoice() = 0;
    virtual void playRecordVoice(const std::string& filePath) = 0;
    virtual void stopPlayingVoice() = 0;
    virtual bool convertAmrToWav(const std::optional<std::string>& amrFilePath,
                                 const std::optional<std::string>& wavFilePath) = 0;
    virtual std::string getVoiceCacheDirectory() = 0;
    virtual std::string getImageCacheDirectory() = 0;
    virtual void toAuthorityLayer() = 0;
    virtual void setHeaderStatus(int headerSwitch) = 0;
    virtual void goShop() = 0;
    virtual void simpleAudioEngineEnd(std::function<void()> cb, std::function<void()> cb1) = 0;

    // --- device-services class ---
    virtual std::string getBaseVersion() = 0;
    virtual std::string getKey() = 0;
    virtual bool isDebugEnv() = 0;
    virtual std::string getLang() = 0;
    virtual void playVibrate(std::optional<int> ms) = 0;
    virtual int getBatteryLevel() = 0;
    virtual bool isEnabledWifi() = 0;
    virtual bool isEnabledGPRS() = 0;
    virtual void uploadError(const Json& report) = 0;
    virtual void uploadFile(const Json& upload) = 0;
    virtual void removeWebView() = 0;
    virtual void sendUinToBugly(const std::string& uin) = 0;
    // 1 when the host started a recognition, whose reports then come through `cb`; 0 otherwise.
    virtual int startVoiceRecognition(RecognitionCallback cb) = 0;
    virtual int getVoiceRecognitionVolume() = 0;

    // The rest of the device set, which nothing in the client reaches; a variant without the native
    // method keeps the empty default (the desktop stub has none of them).
    virtual int getNetworkType() { return 0; }
    virtual int getMusicSet() { return 0; }
    // The version check's prompt: the installer address, leaving the app, starting it again.
    virtual void updateGame(const std::string& /*url*/) {}
    virtual void exitGame() {}
    virtual void restartGame() {}
    virtual void takePhoto() {}
    virtual void selectPhoto() {}
    virtual void requestApplyAuth() {}
    virtual void showWebView(const std::string& /*url*/) {}
    virtual void showExitDialog() {}
    virtual void feedBack() {}
    virtual void print_log(const std::string& /*text*/) {}
    virtual void finishVoiceRecognition() {}
    virtual void cancelVoiceRecognition() {}

    // --- iOS only in effect (the phone's own keyboard for the chat input, mail, the login server) ---
    // The keyboard calls show_cb with the typed text, delete_cb on a deletion; x_rate is the input's
    // share of the screen width.
    virtual void listenKeyboardShow(JsonCallback /*showCb*/, JsonCallback /*deleteCb*/, double /*xRate*/) {}
    virtual void listenKeyboardHide(JsonCallback /*hideCb*/) {}
    virtual void openKeyboard() {}
    virtual void closeKeyboard() {}
    // The iOS major version, through the callback.
    virtual void getIosVersion(IntCallback /*cb*/) {}
    virtual void sendMail(const Json& /*mail*/) {}
    virtual void notifyOxaLoginServer(const Json& /*record*/) {}

    // Hook of the start-up sequence: sets its sign-in try count to 0 when a failure notice is accepted.
    void setLoginTryReset(std::function<void()> reset) { loginTryReset_ = std::move(reset); }

    // What every variant needs of the stores and the voice player, handed over by the module that
    // loads them, so that the bridge reads no module itself. Unset parts give nothing and do nothing.
    struct Stores {
        // A field of the own account record as text (whole numbers written out); nothing when absent.
        std::function<std::optional<std::string>(const std::string& field)> accountText;
        // Empties the desk model, when there is one.
        std::function<void()> emptyDesk;
        // Whether the voice player is recording a voice message.
        std::function<bool()> isRecordingVoice;
    };
    static void setStores(Stores stores) { stores_() = std::move(stores); }

    // The host's list turned so that it begins with the working address: that entry and those after
    // it, then those before it; unchanged when no entry matches; {ip, port} alone when empty.
    static AddressList reorderAddressList(const AddressList& list, const std::string& ip, int port);

protected:
    // The login record of a phone from the host's registration fields `host` (a record; fields it
    // lacks take their defaults: `defaultChannel`, version "1", package "com.korvel.texas"), asking
    // the host for the current openid and access token at every call.
    Json phoneLoginRecord(const Json& host, const std::string& os, const std::string& defaultChannel);
    // The login signature: the MD5 hex text of the shared signing key, "|", openid, "|", access token.
    static std::string loginSign(const std::string& openid, const std::string& accessToken);

    void resetLoginTry() const {
        if (loginTryReset_) {
            loginTryReset_();
        }
    }
    static std::optional<std::string> accountText(const std::string& field) {
        return stores_().accountText ? stores_().accountText(field) : std::nullopt;
    }
    // The phone is asked to vibrate only while no voice message is recorded and the stored vibration
    // switch (read once at load) is on.
    static bool mayVibrate();
    static void emptyDesk() {
        if (stores_().emptyDesk) {
            stores_().emptyDesk();
        }
    }

private:
    static Stores& stores_() {
        static Stores stores;
        return stores;
    }
    std::function<void()> loginTryReset_;
};
