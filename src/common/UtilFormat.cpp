// Util: amounts, times, numbers and texts.
#include "common/Util.h"

#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
// Turns amounts, times and texts into the short forms shown to the player. An amount passes
// through unitOf, which picks a unit by size, then scaledHalfUp, which rounds it in that unit, and
// numberText, which prints it. The language setting read here decides how large the units are, so
// the same amount can get another unit in another language. The remaining helpers stand alone and
// keep no state.
bool chineseUnits() {
    return G().GAME_LANG.value_or("") == "cn";
}
} // namespace

double Util::unitK() {
    return chineseUnits() ? 10000.0 : 1000.0;
}
double Util::unitM() {
    return chineseUnits() ? 100000000.0 : 1000000.0;
}

std::string Util::unitText(UnitType unit) {
    switch (unit) {
    case UNIT_TYPE_M:
        return GameTxt::text("string012");
    case UNIT_TYPE_K:
        return GameTxt::text("string011");
    default:
        return {};
    }
}

// Fourteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3, and trailing zeros
// are dropped. Zero is taken first because a negative zero would print as "-0". From 1e14 on, %g
// changes to exponent form.
std::string Util::numberText(double v) {
    if (v == 0) {
        return "0";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

namespace {
// Expects a magnitude: a negative amount would fall through to UNIT_TYPE_NONE. The larger unit has
// to be tested first.
Util::UnitType unitOf(double m) {
    if (m >= Util::unitM()) {
        return Util::UNIT_TYPE_M;
    }
    if (m >= Util::unitK()) {
        return Util::UNIT_TYPE_K;
    }
    return Util::UNIT_TYPE_NONE;
}

// Anything but UNIT_TYPE_M counts as K, so callers sort out UNIT_TYPE_NONE beforehand.
double unitValue(Util::UnitType u) {
    return u == Util::UNIT_TYPE_M ? Util::unitM() : Util::unitK();
}

// m / unit in steps of 1 / p (p = 10^decimals) rounded half up, as a count of steps. m is scaled
// before it is divided: m · p is exact for any whole amount, and the division then gives an exact
// half exactly, where m / unit · p misses it (1,005 / 1,000 · 100 is 100.4999…, so 1.005k would
// show as 1k).
double scaledHalfUp(double m, Util::UnitType u, double p) {
    return std::floor(m * p / unitValue(u) + 0.5);
}
} // namespace

// Rounds the magnitude and puts the sign back afterwards, so halves move away from zero: with
// units of 1,000 and one decimal, -1,250 becomes 12.5 steps, then 13, then -1.3. Amounts below the
// first unit are passed on unrounded.
Util::FormatUnit Util::getFormatUnit(double value, int decimals) {
    const double m = std::fabs(value);
    FormatUnit out;
    out.unit = unitOf(m);
    double shown = m;
    if (out.unit != UNIT_TYPE_NONE) {
        const double p = std::pow(10.0, decimals);
        shown = scaledHalfUp(m, out.unit, p) / p;
    }
    out.value = value < 0 ? -shown : shown;
    return out;
}

std::pair<double, std::string> Util::getFormat(double value, int decimals) {
    const FormatUnit f = getFormatUnit(value, decimals);
    return {f.value, unitText(f.unit)};
}

std::string Util::getFormatString(double value, int decimals) {
    const auto [shown, unit] = getFormat(value, decimals);
    return numberText(shown) + unit;
}

// Numbers are formatted, strings are taken as already formatted, and any other JSON type gives an
// empty text.
std::string Util::getFormatString(const nlohmann::json& value, int decimals) {
    if (value.is_number()) {
        return getFormatString(value.get<double>(), decimals);
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return {};
}

// out.value carries the magnitude only; the sign is found in out.text alone.
Util::FormatNumber Util::getFormatNumber(double n, int mostDigits, int decimals) {
    const double a = std::fabs(n);
    FormatNumber out;
    out.unit = unitOf(a);
    const std::string sign = n < 0 ? "-" : "";
    if (out.unit == UNIT_TYPE_NONE) {
        out.value = a;
        out.text = sign + numberText(a);
        return out;
    }
    double p = std::pow(10.0, decimals);
    double x = scaledHalfUp(a, out.unit, p);
    const double cap = std::pow(10.0, mostDigits + 1);
    // Gives up one decimal at a time until the count of steps has at most mostDigits + 1 digits.
    // With units of 1,000, mostDigits 3 and two decimals, 123,456 gives 12346 steps, over the cap
    // of 10000, then 1235 with p = 10, so 123.5 is shown. Whole digits are never cut, since the
    // loop ends at p = 1.
    while (x >= cap && p > 1) {
        x = std::floor((x + 5) / 10);
        p = p / 10;
    }
    out.value = x / p;
    out.text = sign + numberText(out.value) + unitText(out.unit);
    return out;
}

std::string Util::groupDigits(long long a) {
    // Negating in unsigned arithmetic also holds for the smallest long long, whose magnitude does
    // not fit the signed type. The sign is not printed.
    const unsigned long long magnitude =
        a < 0 ? 0ULL - static_cast<unsigned long long>(a) : static_cast<unsigned long long>(a);
    return matchStr(std::to_string(magnitude), ",");
}

// Only amounts from 1 to 99,999 get a font size; for the others fontSize stays empty and the
// caller keeps the size it has.
Util::RightSize Util::rightSizeByNumbers(double n, double width, int maxFontSize) {
    const double a = std::fabs(std::floor(n + 0.5)); // the nearest whole number, halves up
    RightSize out;
    if (a >= 100000) {
        out.text = getFormatNumber(a).text;
        return out;
    }
    if (a >= 1) {
        out.text = groupDigits(static_cast<long long>(a));
        const double chars = static_cast<double>(out.text.size());
        // The size shrinks as the text grows, separators included: a width of 61 and "12,345" give
        // 60 / 6 * 20 / 12 = 16.67, so 16.
        const int size = static_cast<int>(std::floor((width - 1) / chars * 20 / 12));
        out.fontSize = std::min(size, maxFontSize);
        return out;
    }
    out.text = "0";
    return out;
}

// Cuts the fraction off where rightSizeByNumbers rounds it: 999.9 gives 999. The sign is dropped.
std::string Util::dotNumber(double n) {
    const double a = std::fabs(std::trunc(n));
    if (a >= 100000) {
        return getFormatNumber(a).text;
    }
    if (a >= 1000) {
        return groupDigits(static_cast<long long>(a));
    }
    return numberText(a);
}

std::string Util::formatRemainTime(double seconds) {
    // A started minute counts as a full one: 61 seconds show as 2 minutes. Parts that are zero are
    // left out, so 0 seconds give an empty text.
    const long long minutes = static_cast<long long>(std::ceil(seconds / 60));
    const long long days = minutes / (24 * 60);
    const long long rest = minutes - days * 24 * 60;
    const long long hours = rest / 60;
    const long long mins = rest % 60;
    std::string out;
    if (days != 0) {
        out += std::to_string(days) + GameTxt::item("TimerUnitStr", 4);
    }
    if (hours != 0) {
        out += std::to_string(hours) + GameTxt::item("TimerUnitStr", 5);
    }
    if (mins != 0) {
        out += std::to_string(mins) + GameTxt::item("TimerUnitStr", 6);
        if (mins > 1) {
            out += "s";
        }
    }
    return out;
}

std::string Util::getDigitalTime(double epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", local.tm_hour, local.tm_min);
    return buf;
}

int Util::getLaGanFudu(double bigBlind) {
    if (bigBlind <= 20) {
        return 1;
    }
    if (bigBlind <= 200) {
        return 10;
    }
    return 1;
}

// Works on 32-bit patterns taken from doubles. A negative operand is moved up by 2^32, which gives
// its two's complement form: -1 has all 32 bits set, so -1 and 5 give 5. A fraction is left over
// after the last bit and ignored.
double Util::binaryAnd(double a, double b) {
    auto bits = [](double v) {
        if (v < 0) {
            v += 4294967296.0;
        }
        unsigned long long out = 0;
        for (int i = 31; i >= 0; --i) {
            const double p = std::ldexp(1.0, i);
            if (v >= p) {
                out |= 1ULL << i;
                v -= p;
            }
        }
        return out;
    };
    return static_cast<double>(bits(a) & bits(b));
}

// Degrees from p1 to p2, growing clockwise when y points up; equal points give 0. Straight up
// gives 270, while a slanted rise gives a negative angle, such as -45 from (0,0) to (1,1), so
// compare results modulo 360.
double Util::getAngle(Point p1, Point p2) {
    if (p1.y == p2.y) {
        return p1.x <= p2.x ? 0 : 180;
    }
    if (p1.x == p2.x) {
        return p1.y > p2.y ? 90 : 270;
    }
    return std::atan2(p1.y - p2.y, p2.x - p1.x) * 180.0 / M_PI;
}

double Util::getLong(Point p1, Point p2) {
    return std::hypot(p2.x - p1.x, p2.y - p1.y);
}

std::string Util::subStringUTF8(const std::string& s, int n) {
    auto continuation = [](unsigned char c) { return c >= 128 && c <= 191; };
    std::string cut = s;
    if (static_cast<int>(s.size()) > n) {
        int k = n;
        // Steps back to a lead byte so that no character is split: with n = 7, three characters of
        // 3 bytes each are cut at byte 6.
        while (k > 0 && continuation(static_cast<unsigned char>(s[k]))) {
            --k;
        }
        cut = s.substr(0, k);
    }
    bool wide = false;
    for (unsigned char c : cut) {
        wide = wide || c > 127;
    }
    // Plain ASCII text may fill only half of n, even when it was short enough to escape the first
    // cut: with n = 10, "abcdefgh" becomes "abcde".
    const int half = n / 2;
    if (!wide && static_cast<int>(cut.size()) > half) {
        cut = cut.substr(0, half);
    }
    return cut;
}

std::string Util::filterEmoji(const std::string& s, bool isIos) {
    if (isIos || s.size() < 2) {
        return s;
    }
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t step = 1;
        if (c >= 192 && c <= 222) {
            step = 2;
        } else if (c >= 224 && c <= 238) {
            step = 3;
        } else if (c >= 240 && c <= 247) {
            step = 4;
        }
        // A character cut short at the end of the text must not carry the step past it.
        step = std::min(step, s.size() - i);
        // The bytes 240, 159 open the four-byte characters U+1F000 to U+1FFFF. Symbols with
        // shorter encodings are kept.
        const bool emoji = c == 240 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 159;
        if (!emoji) {
            out.append(s, i, step);
        }
        i += step;
    }
    return out;
}

// An empty result tells the callers that there is no address to load from.
std::string Util::getHURLByUin(const std::optional<std::string>& uin) {
    if (!uin || uin->empty()) {
        return {};
    }
    return "http://" + G().HOST_NAME + "/cdn/portrait/" + *uin;
}

std::string Util::getFriendRemark(const std::optional<std::string>& openid,
                                  const std::optional<std::string>& defaultName,
                                  const nlohmann::json& remarkList) {
    if (openid && (remarkList.is_array() || remarkList.is_object())) {
        for (const auto& entry : remarkList) {
            if (!entry.is_object()) {
                continue;
            }
            const auto id = entry.find("openid");
            const auto nick = entry.find("nick");
            // The type checks come before the reads because get throws on a value of another type.
            // A match with an empty nick is passed over, so a later entry for the same openid can
            // still supply one.
            if (id != entry.end() && id->is_string() && *id == *openid && nick != entry.end() &&
                nick->is_string() && !nick->get<std::string>().empty()) {
                return nick->get<std::string>();
            }
        }
    }
    return defaultName.value_or("");
}
