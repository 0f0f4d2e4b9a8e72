// Util: the utility singleton every screen uses. Formats chip amounts with the language's units
// (GAME_LANG "cn": 万/亿 at 10^4/10^8; any other code: k/b at 10^3/10^6), remaining and clock times,
// cuts texts, filters emoji, names cards; and (on the engine) runs delayed calls on the global root
// layer so that they outlive any module view, one-shot scheduler timers, the back key, head images
// and voice clips. The formatting operations are pure functions of their arguments, the language code
// and the text table. Also kept for callers to come: countdowns, touch listeners, texture loading,
// upload toasts, idle and dealing animations, the share capture, the stored client id and host
// account, and file copies. Frame-loop thread only.
#pragma once

#include "engine/core/math/Color.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Action;
class ClippingNode;
class EventListenerTouchOneByOne;
class Label;
class Node;
class Texture;
struct Touch;
} // namespace eng

class Util {
public:
    static constexpr const char* TAG = "Util";

    enum UnitType { UNIT_TYPE_NONE = 0, UNIT_TYPE_K = 1, UNIT_TYPE_M = 2 };

    struct Point {
        double x = 0;
        double y = 0;
    };

    struct FormatUnit {
        double value = 0; // the shown value, signed
        UnitType unit = UNIT_TYPE_NONE;
    };

    struct FormatNumber {
        std::string text;
        double value = 0; // the shown number, unsigned
        UnitType unit = UNIT_TYPE_NONE;
    };

    struct RightSize {
        std::string text;
        std::optional<int> fontSize; // set only when the label's size is to change
    };

    // --- the language's amount units ---
    static double unitK();
    static double unitM();
    static std::string unitText(UnitType unit);

    // A number in its shortest form, at most 14 significant digits (12.5, 12, 1234.6, 0.35).
    static std::string numberText(double v);

    // --- amounts ---
    // The magnitude divided by its unit and rounded half up to `decimals` places, exactly for a
    // whole amount (1,005 in English is 1.01k); below the first unit the magnitude unchanged.
    static FormatUnit getFormatUnit(double value, int decimals = 2);
    // The shown value and the unit text.
    static std::pair<double, std::string> getFormat(double value, int decimals = 2);
    static std::string getFormatString(double value, int decimals = 2);
    // A text value comes back unchanged, a number is formatted, anything else gives "".
    static std::string getFormatString(const nlohmann::json& value, int decimals = 2);
    static FormatNumber getFormatNumber(double n, int mostDigits = 4, int decimals = 2);
    // The text and font size that getRightSizeByNumbers gives a label: the magnitude of n as the
    // nearest whole number (halves up), from 100,000 up in getFormatNumber's form.
    static RightSize rightSizeByNumbers(double n, double width, int maxFontSize = 24);
    // The text that getDotNumber gives a label: the magnitude of n's whole part.
    static std::string dotNumber(double n);
    // Digits with "," every three from the right.
    static std::string groupDigits(long long a);
    // The digits of the whole part of a number text grouped by `separator` every three from the right;
    // a sign and a fraction stay as they are ("-1234567.5" -> "-1,234,567.5"). Other text comes back
    // unchanged.
    static std::string matchStr(const std::string& number, const std::string& separator = ",");
    // Rounded half up to two decimals (the magnitude, the sign kept): 12.3456 -> 12.35, -0.125 -> -0.13.
    static double fix2point(double value);
    // The whole part, toward zero (-3.7 -> -3); 0 for a value that is not finite.
    static long long getIntPart(double value);

    // Sets the label's text (and font size) per rightSizeByNumbers; with textOnly the text is returned
    // instead of set (the font size is set all the same). Nothing without a label.
    static std::optional<std::string> getRightSizeByNumbers(const std::shared_ptr<eng::Label>& label,
                                                            double n, double width, int maxFontSize = 24,
                                                            bool textOnly = false);
    static void getDotNumber(const std::shared_ptr<eng::Label>& label, double n);

    // --- chat labels and the idle animation ---
    struct ChatLayout {
        std::shared_ptr<eng::ClippingNode> layout;
        int lines = 0;
    };
    // A one-line clipping window on the parent whose wrapped text scrolls up a line a second.
    static ChatLayout getChatLayoutEx(const std::shared_ptr<eng::Node>& parent, const std::string& text,
                                      float fontSize, float offsetY, float width, bool leftAligned);
    static std::shared_ptr<eng::Label> getMyChatLbl(const std::string& text, float fontSize, float width);
    // Blinks the node's children "mouse" and "eye" for ever; "mouse_animation" ripples with the mouth.
    static void showBeautyAction(const std::shared_ptr<eng::Node>& node, float eyePause = 6);

    // --- times ---
    static std::string formatRemainTime(double seconds);
    static std::string getDigitalTime(double epochSeconds);
    // The time from a moment until `now` in its largest whole unit of TimerUnitStr (year = 365 days,
    // month = 30 days, week, day, hour, minute): "3天", "2h". Under a minute, and for a moment still to
    // come, it is one minute.
    static std::string formatTimer(double epochSeconds, double now);
    static std::string formatTimer(double epochSeconds);
    // The local date and time of a moment: "2024-03-05 09:07".
    static std::string getTimeDescription(double epochSeconds);

    // --- numbers and geometry ---
    static int getLaGanFudu(double bigBlind);
    static double binaryAnd(double a, double b);
    static double getAngle(Point p1, Point p2);
    static double getLong(Point p1, Point p2);

    // --- texts ---
    static std::string subStringUTF8(const std::string& s, int n);
    static std::string filterEmoji(const std::string& s, bool isIos);
    // Texts are cut by characters, never inside one; a broken sequence counts as one character a byte.
    // A name of more than `width` columns (a wide character counting two, as it is drawn) is cut to
    // fit `width` together with the "..." that follows it.
    static std::string getFixName(const std::string& name, int width);
    // `count` characters from character `start` (0 first); less at the end of the text.
    static std::string getSubString(const std::string& s, int start, int count);
    // The first `count` characters.
    static std::string getMySubStr(const std::string& s, int count);
    // Without the white space (space, tab, line ends, the ideographic space) at both ends.
    static std::string stringTrim(const std::string& s);
    // True when the text holds nothing but white space (the empty text included).
    static bool isAllSpaceStr(const std::string& s);
    // True when the nick is the masked one of a player in hiding: only "*" characters.
    static bool getHidingStatusFromNick(const std::string& nick);
    // One text of the list under "gameLoaddingTips001", each equally likely; "" for an empty list.
    static std::string loadingTip();

    // --- cards ---
    // The resource key "poker_<suit letter><rank>" of a card value; nothing for no value or below 0.
    static std::optional<std::string> cardKey(std::optional<int> value);
    static std::optional<std::string> getCardFileName(std::optional<int> value);
    static std::optional<std::string> getCardDescription(std::optional<int> value);

    // --- friends ---
    // The host app's remark name of an openid from a remark list (entries {openid, nick}, a list or a
    // map), else the default, else "".
    static std::string getFriendRemark(const std::optional<std::string>& openid,
                                       const std::optional<std::string>& defaultName,
                                       const nlohmann::json& remarkList);

    // --- delayed calls and timers ---
    // A delay and then the call, run as an action of the root layer Global (so it outlives the view
    // that asked for it); with a tag the action carries it. Nothing when there is no Global layer.
    static std::shared_ptr<eng::Action> delayRun(float seconds, std::function<void()> fn,
                                                 std::optional<int> tag = std::nullopt);
    static void stopDelayRun(int tag);
    // A scheduler entry tied to no node that fires once after `seconds`; its id for stopRunOnce.
    static int runOnce(float seconds, std::function<void()> fn);
    static void stopRunOnce(int id);
    // The back key on `node` calls `cb` once; a second release within 0.2 s is ignored.
    static void registerKeyReleased(const std::shared_ptr<eng::Node>& node, std::function<void()> cb);

    // --- head images and voice clips ---
    struct HeadOptions {
        bool url = false;           // the second argument is a full address, not a user id
        bool circle = false;        // cut the image to a circle
        bool add = false;           // show the head on a new sprite (tag HEAD_TAG) centred on the node
        std::optional<float> scale; // the width the head is scaled to
        std::optional<std::string> defaultImage;               // instead of the built-in default heads
        std::function<void(const std::string&)> scb, fcb, tcb; // "success", "failed", "timeout"
    };
    static constexpr int HEAD_TAG = 10001;
    static constexpr double DOWNLOAD_TIMEOUT = 30;

    // Shows the default head at once and fetches the portrait through the head-image downloader; the
    // task id, or nothing when there is no address. Nothing runs for a node that has left the scene,
    // nor for an earlier head of a node whose head was asked for again.
    static std::optional<int> updateUserHead(const std::shared_ptr<eng::Node>& node,
                                             const std::optional<std::string>& uinOrUrl, int sex,
                                             const HeadOptions& options);
    static std::optional<int> updateUserHead(const std::shared_ptr<eng::Node>& node,
                                             const std::optional<std::string>& uinOrUrl, int sex = 0);
    // Fetches a voice clip through the voice downloader; nothing for an empty address.
    static std::optional<int> downloadFile(const std::string& url,
                                           std::function<void(const std::string&)> onSuccess,
                                           std::function<void()> onFailure, std::function<void()> onTimeout,
                                           const nlohmann::json& options = {});

    // The address of a user's portrait on the game's web host; "" for no user id.
    static std::string getHURLByUin(const std::optional<std::string>& uin);
    // Where the head-image downloader keeps the portrait of a user id (or, with `isUrl`, of an
    // address): its directory and the MD5 of the address; "" without an address or a downloader.
    static std::string getHeadCachePath(const std::optional<std::string>& uinOrUrl, bool isUrl = false);

    // --- colours ---
    // The colour of a countdown ring when the fraction p of its time is used: green (p 0) to yellow
    // (0.5) to red (1); blue is always 0. A fraction outside 0 to 1 counts as its nearer end.
    static eng::Color3B getGradualValue(double p);

    // --- countdowns, touches and textures ---
    // Counts down whole seconds on the node: every second `tick` hears what is left; at 0 the timer
    // removes itself and `done` runs. Tied to the node: paused with it, gone with it. A second
    // countdown on the node replaces the first.
    static void startCountDown(const std::shared_ptr<eng::Node>& node, int seconds,
                               std::function<void(int left)> tick, std::function<void()> done = {});
    static void stopCountDown(const std::shared_ptr<eng::Node>& node);
    // A one-by-one listener on the node that claims the touches landing inside it (and that `began`,
    // when given, accepts) and passes the claimed touch on; nullptr without a node.
    struct TouchHandlers {
        std::function<bool(const eng::Touch&)> began;
        std::function<void(const eng::Touch&)> moved, ended, cancelled;
    };
    static std::shared_ptr<eng::EventListenerTouchOneByOne>
    addTouchListener(const std::shared_ptr<eng::Node>& node, TouchHandlers handlers, bool swallow = true);
    // The image as a texture through the resource search paths; nullptr when there is no such image.
    static std::shared_ptr<eng::Texture> loadTexture(const std::string& path);

    // --- upload results, as overlay toasts (GLOBAL_TOAST) ---
    // The review status of an uploaded head: 0 in review, -1 refused (upload_user_icon_status_*); a
    // status without a text shows nothing. True when a toast was raised.
    static bool showHeadUploadResult(int status);
    static void showGalleryUploadResult(bool succeeded);

    // --- animations ---
    static constexpr int CHIPS_ACTION_TAG = 10002;
    static constexpr int DEAL_ACTION_TAG = 10003;
    static constexpr float DEAL_TIME = 0.3f;
    // The chip stacks hop in turn, one after the other, for ever (until their actions stop).
    static void showChipsAction(const std::vector<std::shared_ptr<eng::Node>>& stacks);
    // The card appears at `from` after `delay`, flies to `to` growing to full size while it turns once,
    // and `done` runs on arrival (not when the card is gone first).
    static void dealCardAction(const std::shared_ptr<eng::Node>& card, Point from, Point to, float delay,
                               std::function<void()> done = {});

    // --- sharing ---
    static constexpr const char* SHARE_CAPTURE_FILE = "share_capture.jpg";
    // Draws the running scene into a JPEG in the writable directory and hands it to the host app's
    // share on channel `type`; false when there is no scene or no picture, or the share step could not
    // hand it over.
    static bool captureScreenToShare(int type);
    // The share step (file path, channel; false when there is no one to hand it to): the platform
    // module installs it when it loads, so the utilities reach the host app without depending on
    // the bridge.
    using ShareStep = std::function<bool(const std::string& path, int type)>;
    static void setShareStep(ShareStep step);

    // --- stored values ---
    static constexpr const char* CLIENT_ID_KEY = "client_id";
    static constexpr const char* OXA_OPENID_KEY = "oxa_openid";
    static constexpr const char* OXA_TOKEN_KEY = "oxa_access_token";
    // A random id of this installation (32 hex digits), made and stored on first use.
    static std::string getClientId();
    // Remark names may be set by a VIP only (the own account's vip_days above 0).
    static bool canSetRemark();
    // A desk's invite code: six decimal digits.
    static bool isInviteCode(const std::string& text);
    // The host account's sign-in identifiers, kept in the key-value store for the next run. The
    // access token is a secret: it is stored sealed (AES-256-GCM under a key derived from the signing
    // key setting), never in the clear; without a signing key nothing is stored and false comes back.
    struct OxaAccount {
        std::string openid;
        std::string accessToken;
    };
    static bool saveOxaAccount(const OxaAccount& account);
    // Nothing when none is stored, or when the stored token cannot be opened (another key, altered).
    static std::optional<OxaAccount> readOxaAccount();

    // --- files ---
    // Copies a file found through the search paths to `to`, byte for byte, written atomically.
    static bool copyFile(const std::string& from, const std::string& to);
};
