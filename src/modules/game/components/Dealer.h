// Dealer: the dealer marker, a plain node named "Dealer" holding one sprite of `dealer` (the node is
// the sprite's size). Made by the table view with no arguments, at the screen centre, hidden, at z 0; the
// view positions it, writes `targetPos` (where it is going) and `startAnimal` (a move is running) and moves
// it with timed actions.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>

namespace table {

class Dealer : public eng::Node {
public:
    static constexpr const char* TAG = "Dealer";

    static std::shared_ptr<Dealer> create();

    float width = 0;
    float height = 0;
    eng::Vec2 targetPos;
    bool startAnimal = false;
};

} // namespace table
