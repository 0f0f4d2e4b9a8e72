// Util: the utility singleton every screen uses. Formats chip amounts with the language's units
// (GAME_LANG "cn": 万/亿 at 10^4/10^8; any other code: k/b at 10^3/10^6), remaining and clock times,
// cuts texts, filters emoji, names cards; and (on the engine) runs delayed calls on the global root
// layer so that they outlive any module view, one-shot scheduler timers, the back key, head images
// and voice clips. The formatting operations are pure functions of their arguments, the language code
// and the text table. Frame-loop thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Action;
class ClippingNode;
class Label;
class Node;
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
    static FormatUnit getFormatUnit(double value, int decimals = 2);
    // The shown value and the unit text.
    static std::pair<double, std::string> getFormat(double value, int decimals = 2);
    static std::string getFormatString(double value, int decimals = 2);
    // A text value comes back unchanged, a number is formatted, anything else gives "".
    static std::string getFormatString(const nlohmann::json& value, int decimals = 2);
    static FormatNumber getFormatNumber(double n, int mostDigits = 4, int decimals = 2);
    // The text and font size that getRightSizeByNumbers gives a label.
    static RightSize rightSizeByNumbers(double n, double width, int maxFontSize = 24);
    // The text that getDotNumber gives a label.
    static std::string dotNumber(double n);
    // Digits with "," every three from the right.
    static std::string groupDigits(long long a);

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

    // --- numbers and geometry ---
    static int getLaGanFudu(double bigBlind);
    static double binaryAnd(double a, double b);
    static double getAngle(Point p1, Point p2);
    static double getLong(Point p1, Point p2);

    // --- texts ---
    static std::string subStringUTF8(const std::string& s, int n);
    static std::string filterEmoji(const std::string& s, bool isIos);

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
    // task id, or nothing when there is no address. Nothing runs for a node that has left the scene.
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
};
