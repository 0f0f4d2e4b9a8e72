// The server's names for the shared card values (src/res/config/CardValue.h: value = (rank - 1) * 4 +
// suit, rank 2..14 with 14 the ace, suit 0 hearts, 1 spades, 2 clubs, 3 diamonds; the deck holds
// 4..55; -1 is a face-down card), plus the two-character card texts of its logs and tests.
#pragma once

#include "src/res/config/CardValue.h"

#include <string>

namespace srv {

using CardValue::isDeckCard;
using CardValue::kFaceDown;
using CardValue::kFirstCard;
using CardValue::kLastCard;

constexpr int cardRank(int value) {
    return CardValue::rank(value);
}
constexpr int cardSuit(int value) {
    return CardValue::suit(value);
}
constexpr int makeCard(int rank, int suit) {
    return CardValue::make(rank, suit);
}

// Two-character text such as "Ah" or "Td" (rank letter, suit letter h/s/c/d), for logs and tests.
std::string cardText(int value);
// The value of a text such as "Ah"; -1 when the text names no card.
int cardFromText(const std::string& text);

} // namespace srv
