// HouseHolderText: the room owner's texts built from the text table and the desk's numbers: a text
// that counts hours (in English the format text takes an "s" for any number of hours but 1; the
// Chinese texts have no plural), the time toast of a settings push, the desk's start and length on
// the desk information layer, and an option's on or off text and colour. Pure functions of their
// arguments and the loaded text table. Frame-loop thread (the text table's).
#pragma once

#include "cache/Config.h"
#include "engine/core/math/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class HouseHolderText {
public:
    static constexpr const char* TAG = "HouseHolderText";
    static constexpr eng::Color3B OPTION_ON{22, 245, 35};
    static constexpr eng::Color3B OPTION_OFF{223, 223, 223};
    // The fixed extra-time types 3 to 7 buy 1 to 5 hours; type 2 is the extension of its own text.
    static constexpr int64_t FIRST_HOURS_TYPE = 3;
    static constexpr int64_t LAST_FIXED_TYPE = 7;

    // A number of hours written plainly ("6", "1.5").
    static std::string hoursNumber(double hours);
    // The text of `key` formatted with a number of hours, plural in English for any number but 1.
    static std::string hours(const std::string& key, double hours);
    // The toast of the extra time a settings push bought: nothing for buy_type 1 (none) or below;
    // type 2 its own text; 3 to 7 one to five hours; a higher type the hours of its configured
    // row, nothing without one.
    static std::optional<std::string> timeBought(int64_t buyType, const std::vector<DeskDelaySheetRow>& sheet);
    // Line 1: the desk's start in local time, "HH:MM" with the day and the month as numbers.
    static std::string beginTime(int64_t epochSeconds);
    // Line 2: the desk's length in hours.
    static std::string deskLength(int64_t lastTimeSeconds);
    // Lines 7 to 12: an option's text and colour (1 on, anything else off).
    static std::string optionText(int64_t flag);
    static eng::Color3B optionColor(int64_t flag) { return flag == 1 ? OPTION_ON : OPTION_OFF; }
};
