/*
 * Writes and parses card texts through the same two tables, where a character's position is the
 * rank less two or the suit, so the order of both strings must match the card encoding.
 */
#include "server/poker/CardValue.h"

#include <cctype>

namespace srv {

namespace {
constexpr const char* kRanks = "23456789TJQKA";
constexpr const char* kSuits = "hscd";
} // namespace

std::string cardText(int value) {
    if (!isDeckCard(value)) {
        return "??";
    }
    return {kRanks[cardRank(value) - 2], kSuits[cardSuit(value)]};
}

int cardFromText(const std::string& text) {
    if (text.size() != 2) {
        return kFaceDown;
    }
    const std::string ranks = kRanks;
    const std::string suits = kSuits;
    // Case does not matter, so "aH" reads as "Ah". The unsigned char cast is needed because
    // toupper is undefined for negative values.
    auto r = ranks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    auto s = suits.find(static_cast<char>(std::tolower(static_cast<unsigned char>(text[1]))));
    if (r == std::string::npos || s == std::string::npos) {
        return kFaceDown;
    }
    return makeCard(static_cast<int>(r) + 2, static_cast<int>(s));
}

} // namespace srv
