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

    // The address of a user's portrait on the game's web host; "" for no user id.
    static std::string getHURLByUin(const std::optional<std::string>& uin);
};
