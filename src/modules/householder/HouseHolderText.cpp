/*
 * Builds display strings from the loaded text table and plain numbers, keeping no state of its
 * own. The hour-counting texts all run through hours, which settles the English plural on the
 * pattern before the number is filled in. Extra-time types are resolved in rising order: none, a
 * fixed text, hours computed from the type, then the configured sheet.
 */
#include "modules/householder/HouseHolderText.h"

#include "common/Util.h"
#include "res/GameTxt.h"

#include <ctime>

std::string HouseHolderText::hoursNumber(double hours) {
    return Util::numberText(hours);
}

std::string HouseHolderText::hours(const std::string& key, double hours) {
    std::string pattern = GameTxt::text(key);
    if (GameTxt::language() == "en" && hours != 1) {
        // Zero and fractions count as plural too: 5400 seconds in deskLength become 1.5 and take
        // the "s", while 3600 become 1 and do not.
        pattern += "s";
    }
    return formatText(pattern, {hoursNumber(hours)});
}

std::optional<std::string> HouseHolderText::timeBought(int64_t buyType, const std::vector<DeskDelaySheetRow>& sheet) {
    if (buyType <= 1) {
        return std::nullopt;
    }
    if (buyType == 2) {
        return GameTxt::text("householder_delayrules1");
    }
    if (buyType <= LAST_FIXED_TYPE) {
        // Type 3 gives 3 - 3 + 1 = 1 hour and type 7 gives 5.
        return hours("householder_delayrules2", static_cast<double>(buyType - FIRST_HOURS_TYPE + 1));
    }
    for (const auto& row : sheet) {
        // A matching row without hours is passed over and the search goes on.
        if (row.delay_type == buyType && row.delay_hours) {
            return hours("householder_delayrules2", static_cast<double>(*row.delay_hours));
        }
    }
    return std::nullopt;
}

std::string HouseHolderText::beginTime(int64_t epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        return GameTxt::format("householder_begintime", {});
    }
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
    // tm_mon counts from 0, hence the + 1.
    return GameTxt::format("householder_begintime",
                           {clock, std::to_string(local.tm_mday), std::to_string(local.tm_mon + 1)});
}

std::string HouseHolderText::deskLength(int64_t lastTimeSeconds) {
    return hours("householder_lasthour", static_cast<double>(lastTimeSeconds) / 3600.0);
}

std::string HouseHolderText::optionText(int64_t flag) {
    return GameTxt::text(flag == 1 ? "householder_uplock" : "householder_lock");
}
