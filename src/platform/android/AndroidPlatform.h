// AndroidPlatform: the Android variant of the platform bridge. Every operation is one call of a static
// method of the host-app interface class (CLASSNAME_OXA) or the device-services class (CLASSNAME)
// through the installed static-method bridge, with JNI signatures; records travel as JSON text both
// ways and callbacks as handles. Holds the two notice guards (NoticeGuards: a pending failure notice
// for 1 s, the exit guard for 0.2 s). Frame-loop thread.
#pragma once

#include "platform/NoticeGuards.h"
#include "platform/Platform.h"

#include "native/bridge/StaticBridge.h"

// Most overrides pass straight to the host, while the ones with an empty or constant body answer
// here without a host call. An instance keeps only the two class names and the notice guards, and
// values such as the token or the battery level are asked for again on each call.
class AndroidPlatform : public Platform {
public:
    static constexpr const char* TAG = "AndroidPlatform";
    // Used when playVibrate is called without a duration.
    static constexpr int kDefaultVibrateMs = 150;
    // Handed to phoneLoginRecord together with the platform name when the registration record is
    // built.
    static constexpr const char* DEFAULT_CHANNEL = "EN_NORMAL_001";

    // Reads both class names from the globals, so these must be set before a bridge is made;
    // PlatformLoader::load does this for the device-services class just before it calls make.
    AndroidPlatform();

    std::string name() const override { return "android"; }

    // A fixed answer for this platform; the host is not asked.
    int getOxaLoginType() override { return 4; }
    std::optional<Json> getOxaRegInfo() override;
    std::string getOxaOpenId() override;
    std::string getOxaAccessToken() override;
    AddressList getOxaHost() override;
    int getOxaPort() override;
    void updateOxaHostAndPort(const AddressList& list, const std::string& ip, int port) override;
    void requestOxaReObtainIP(IntCallback cb) override;
    int getOxaMethod() override;
    void setOxaMethod(int method) override;
    Json getOxaCreateArgs() override;
    std::string getOxaInviteCode() override;
    int getOxaEnterSource() override;
    Json getRemarksName() override;
    void notifyOxaSuccess(const Json& notice) override;
    // The notice may be absent or lack a numeric type; the sign-in failure type is then sent.
    void notifyOxaError(const std::optional<Json>& notice) override;
    void notifyOxaExit(const Json& notice) override;
    bool judgeInBack() override;
    // Asks the host for token and openid and compares them with the account store, so it costs two
    // host calls.
    bool getOxaIsAccountChange() override;
    void inviteOxaFriend(const Json& invitation) override;
    void addOxaFriend(const std::string& openid, const std::string& message, JsonCallback cb) override;
    void shareOxa(const std::string& filepath, int type) override;
    std::optional<std::string> produceQRCode(const std::string& text) override;
    bool isOpenSound() override;
    void startRecordVoice(const std::string& filePath, int duration, JsonCallback cb) override;
    void stopRecordVoice(JsonCallback cb) override;
    void cancelRecordVoice() override;
    void playRecordVoice(const std::string& filePath) override;
    void stopPlayingVoice() override;
    // False as well when either path is absent.
    bool convertAmrToWav(const std::optional<std::string>& amrFilePath,
                         const std::optional<std::string>& wavFilePath) override;
    std::string getVoiceCacheDirectory() override;
    std::string getImageCacheDirectory() override;
    void toAuthorityLayer() override;
    // Has no effect on Android; iOS passes the value to its host.
    void setHeaderStatus(int) override {}
    void goShop() override;
    // Neither callback is ever called here, so no caller may wait for one of them on Android.
    void simpleAudioEngineEnd(std::function<void()>, std::function<void()>) override {}

    std::string getBaseVersion() override;
    std::string getKey() override;
    bool isDebugEnv() override;
    std::string getLang() override;
    void playVibrate(std::optional<int> ms) override;
    int getBatteryLevel() override;
    bool isEnabledWifi() override;
    bool isEnabledGPRS() override;
    void uploadError(const Json& report) override;
    void uploadFile(const Json& upload) override;
    void removeWebView() override;
    void sendUinToBugly(const std::string&) override {}
    // Returns 0 without starting anything, and the callback is dropped.
    int startVoiceRecognition(RecognitionCallback) override { return 0; }
    int getVoiceRecognitionVolume() override { return 0; }
    int getNetworkType() override;
    int getMusicSet() override;
    void updateGame(const std::string& url) override;
    void exitGame() override;
    void restartGame() override;
    void takePhoto() override;
    void selectPhoto() override;
    void requestApplyAuth() override;
    void showWebView(const std::string& url) override;
    void showExitDialog() override;
    void feedBack() override;
    void print_log(const std::string& text) override;

    // The native uploadPhoto's source: the camera or the gallery.
    static constexpr int PHOTO_CAMERA = 1;
    // Must stay different from PHOTO_CAMERA, as the number is all that tells the two sources
    // apart.
    static constexpr int PHOTO_GALLERY = 2;

    // `%` escapes and `+` of a URL-encoded text decoded.
    static std::string urlDecode(const std::string& text);

private:
    // Addresses the host-app interface class. The signature must describe args in the same order,
    // with callbacks counted as "I".
    native::BridgeResult callOxa(const std::string& method, const std::vector<native::BridgeArg>& args,
                                 const std::string& signature);
    native::BridgeResult callUtil(const std::string& method, const std::vector<native::BridgeArg>& args,
                                  const std::string& signature);
    // Both helpers end here, so the check for an installed bridge and the logging of failed calls
    // stay in one place.
    native::BridgeResult call(const std::string& className, const std::string& method,
                              const std::vector<native::BridgeArg>& args, const std::string& signature);

    // Copied once in the constructor and not written by the methods afterwards.
    std::string CLASSNAME_OXA;
    std::string CLASSNAME;
    // Shared by notifyOxaError and notifyOxaExit. It belongs to the instance, so a newly made
    // bridge starts with fresh guards.
    NoticeGuards guards_;
};
