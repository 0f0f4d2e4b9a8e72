// IosPlatform: the iOS variant of the platform bridge. Every operation is one call of a static method
// of the host-app interface class "TexasAPI" (CLASSNAME_OXA) or the device-services class
// "IOSNative" (CLASSNAME) through the installed static-method bridge, iOS style: at most one record of
// named values, callbacks as named fields of it, one result. Records travel as records both ways;
// only the host list, the remark names and the reported address list are JSON text. It is portable
// C++ over the bridge like the Android variant, so it builds and is tested anywhere over the fake
// host. Holds the two notice guards (NoticeGuards). Callers see the same shapes as on Android (a
// friend request's callback gets {ret}). Frame-loop thread.
#pragma once

#include "platform/NoticeGuards.h"
#include "platform/Platform.h"

#include "native/bridge/StaticBridge.h"

class IosPlatform : public Platform {
public:
    static constexpr const char* TAG = "IosPlatform";
    static constexpr const char* DEFAULT_CHANNEL = "HW_IOSAPP_EN";

    IosPlatform();

    std::string name() const override { return "ios"; }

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
    void notifyOxaError(const std::optional<Json>& notice) override;
    void notifyOxaExit(const Json& notice) override;
    void notifyOxaLoginServer(const Json& record) override;
    bool judgeInBack() override;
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
    bool convertAmrToWav(const std::optional<std::string>& amrFilePath,
                         const std::optional<std::string>& wavFilePath) override;
    std::string getVoiceCacheDirectory() override;
    std::string getImageCacheDirectory() override;
    void toAuthorityLayer() override;
    void setHeaderStatus(int headerSwitch) override;
    void goShop() override;
    void simpleAudioEngineEnd(std::function<void()> cb, std::function<void()> cb1) override;

    std::string getBaseVersion() override;
    std::string getKey() override;
    bool isDebugEnv() override { return false; }
    std::string getLang() override;
    void playVibrate(std::optional<int> ms) override;
    int getBatteryLevel() override;
    bool isEnabledWifi() override;
    bool isEnabledGPRS() override;
    void uploadError(const Json& report) override;
    void uploadFile(const Json& upload) override;
    void removeWebView() override;
    void sendUinToBugly(const std::string& uin) override;
    int startVoiceRecognition(RecognitionCallback cb) override;
    int getVoiceRecognitionVolume() override;
    void finishVoiceRecognition() override;
    void cancelVoiceRecognition() override;
    void takePhoto() override;
    void selectPhoto() override;
    void requestApplyAuth() override;
    void showWebView(const std::string& url) override;
    void feedBack() override;
    void sendMail(const Json& mail) override;
    void listenKeyboardShow(JsonCallback showCb, JsonCallback deleteCb, double xRate) override;
    void listenKeyboardHide(JsonCallback hideCb) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void getIosVersion(IntCallback cb) override;

private:
    using Callbacks = std::map<std::string, native::BridgeCallback>;
    native::BridgeResult callOxa(const std::string& method, const Json& record = Json::object(),
                                 const Callbacks& callbacks = {});
    native::BridgeResult callUtil(const std::string& method, const Json& record = Json::object(),
                                  const Callbacks& callbacks = {});
    native::BridgeResult call(const std::string& className, const std::string& method, const Json& record,
                              const Callbacks& callbacks);

    std::string CLASSNAME_OXA;
    std::string CLASSNAME;
    NoticeGuards guards_;
};
