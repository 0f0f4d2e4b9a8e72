// Util: card names.
#include "common/Util.h"

#include "res/GameRes.h"
#include "res/config/CardValue.h"

#include <array>

std::optional<std::string> Util::cardKey(std::optional<int> value) {
    // No card for a face-down value (-1), nothing, or a value past the ace of diamonds (55).
    if (!value || !CardValue::hasImage(*value)) {
        return std::nullopt;
    }
    return CardValue::imageKey(*value);
}

// Refuses the same values as cardKey, so no path is looked up for a face-down card.
std::optional<std::string> Util::getCardFileName(std::optional<int> value) {
    const auto key = cardKey(value);
    if (!key) {
        return std::nullopt;
    }
    return GameRes::path(*key);
}

std::optional<std::string> Util::getCardDescription(std::optional<int> value) {
    // This test comes first because suit and rank index the tables below without a check of their
    // own.
    if (!value || !CardValue::hasImage(*value)) {
        return std::nullopt;
    }
    static constexpr std::array<const char*, 4> suits = {"红桃", "黑桃", "梅花", "方块"};
    // Ranks count from 1 for the ace, so slot 0 only fills the place: suit 1 with rank 12 reads
    // "黑桃Q".
    static constexpr std::array<const char*, 14> ranks = {"",  "A", "2", "3",  "4", "5", "6",
                                                          "7", "8", "9", "10", "J", "Q", "K"};
    return std::string(suits[static_cast<std::size_t>(CardValue::suit(*value))]) +
           ranks[static_cast<std::size_t>(CardValue::imageRank(*value))];
}
