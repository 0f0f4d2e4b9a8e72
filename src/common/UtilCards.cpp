// Util: card names.
#include "common/Util.h"

#include "res/GameRes.h"

#include <array>
#include <cstdio>

namespace {
struct CardParts {
    int rank; // 1 (ace) to 13 (king)
    int suit; // 0 hearts, 1 spades, 2 clubs, 3 diamonds
};

// No card for a face-down value (-1), nothing, or a value past the ace of diamonds (55).
std::optional<CardParts> parts(std::optional<int> value) {
    if (!value || *value < 0 || *value > 55) {
        return std::nullopt;
    }
    int rank = *value / 4 + 1;
    if (rank == 14) {
        rank = 1;
    }
    return CardParts{rank, *value % 4};
}
} // namespace

std::optional<std::string> Util::cardKey(std::optional<int> value) {
    const auto p = parts(value);
    if (!p) {
        return std::nullopt;
    }
    static constexpr std::array<char, 4> letters = {'r', 'h', 'm', 'f'};
    char buf[16];
    std::snprintf(buf, sizeof buf, "poker_%c%02d", letters[p->suit], p->rank);
    return std::string(buf);
}

std::optional<std::string> Util::getCardFileName(std::optional<int> value) {
    const auto key = cardKey(value);
    if (!key) {
        return std::nullopt;
    }
    return GameRes::path(*key);
}

std::optional<std::string> Util::getCardDescription(std::optional<int> value) {
    const auto p = parts(value);
    if (!p) {
        return std::nullopt;
    }
    static constexpr std::array<const char*, 4> suits = {"红桃", "黑桃", "梅花", "方块"};
    static constexpr std::array<const char*, 14> ranks = {"",  "A", "2", "3",  "4", "5", "6",
                                                          "7", "8", "9", "10", "J", "Q", "K"};
    return std::string(suits[p->suit]) + ranks[p->rank];
}
