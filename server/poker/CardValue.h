// Card values as they travel on the wire: value = (rank - 1) * 4 + suit, rank 2..14 (14 = ace),
// suit 0 hearts, 1 spades, 2 clubs, 3 diamonds. A deck therefore holds the values 4..55; -1 is a
// face-down card. Pure functions, no state.
#pragma once

#include <string>

namespace srv {

constexpr int kFaceDown = -1;
constexpr int kFirstCard = 4;
constexpr int kLastCard = 55;

constexpr int cardRank(int value) {
    return value / 4 + 1;
}
constexpr int cardSuit(int value) {
    return value % 4;
}
constexpr int makeCard(int rank, int suit) {
    return (rank - 1) * 4 + suit;
}
constexpr bool isDeckCard(int value) {
    return value >= kFirstCard && value <= kLastCard;
}

// Two-character text such as "Ah" or "Td" (rank letter, suit letter h/s/c/d), for logs and tests.
std::string cardText(int value);
// The value of a text such as "Ah"; -1 when the text names no card.
int cardFromText(const std::string& text);

} // namespace srv
