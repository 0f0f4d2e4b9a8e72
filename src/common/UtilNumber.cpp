// Util: digit grouping and number parts.
#include "common/Util.h"

#include <cctype>
#include <cmath>

// Groups the digits of a number given as text and cuts doubles down to two decimals or to their
// whole part. matchStr accepts an optional sign, digits and an optional fraction; any other text
// comes back unchanged.
std::string Util::matchStr(const std::string& number, const std::string& separator) {
    size_t begin = 0;
    if (!number.empty() && (number[0] == '-' || number[0] == '+')) {
        begin = 1;
    }
    size_t end = begin;
    while (end < number.size() && std::isdigit(static_cast<unsigned char>(number[end]))) {
        ++end;
    }
    size_t fraction = end;
    if (fraction < number.size() && number[fraction] == '.') {
        ++fraction;
        while (fraction < number.size() && std::isdigit(static_cast<unsigned char>(number[fraction]))) {
            ++fraction;
        }
    }
    if (end == begin || fraction != number.size()) {
        return number;
    }
    std::string out = number.substr(0, begin);
    const size_t digits = end - begin;
    for (size_t i = 0; i < digits; ++i) {
        // Counts the digits still to come: "1234567" gets a separator before the 2 and before the
        // 5. The fraction is appended ungrouped.
        if (i > 0 && (digits - i) % 3 == 0) {
            out += separator;
        }
        out += number[begin + i];
    }
    out.append(number, end, std::string::npos);
    return out;
}

// Rounds the magnitude, so -1.236 gives -1.24; infinities and NaN are returned as they are.
double Util::fix2point(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    // The same half-up rounding as the amounts.
    const double shown = std::floor(std::fabs(value) * 100 + 0.5) / 100;
    return value < 0 ? -shown : shown;
}

long long Util::getIntPart(double value) {
    // Casting a double outside the range of long long is undefined, so such values give 0. The
    // limit lies just below 2^63.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
        return 0;
    }
    return static_cast<long long>(std::trunc(value));
}
