// UserChipHeap: a seat's chip-heap image and the lift of the own hole cards (a seat's `myChipHeap`).
// On the own seat it shows a heap image with the stack label above the seat and, while the player's
// turn countdown runs, lifts the cards and the heap (pushUpMyself) and lowers them again
// (pullDownMyself). A plain object over the seat's nodes, given the seat as parent; its movements are
// actions on those nodes and die with them. Reads no model. It registers no push events and never writes the
// model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>

namespace table {

class User;

class UserChipHeap {
public:
    static constexpr const char* TAG = "UserChipHeap";

    struct Options {
        std::weak_ptr<User> parent;
        std::weak_ptr<eng::Node> imgmoneybg;
        std::weak_ptr<eng::Node> money;
        float scalemy = 1;
        float scalepush = 1;
        eng::Vec2 c1p, c2p;
        std::weak_ptr<eng::Node> c1, c2;
    };

    explicit UserChipHeap(const Options& options);

    // Once: the heap image, both place lists, the label and its background at their lowered places.
    void readyChipHeap();
    void removeMyselfChipHeap();
    void pushUpMyself();
    void pullDownMyself();
    void stopActionPushAndPull();
    void setMySelfChipHeapVisible(bool on);
    // The heap image's place on the seat: where the own seat's chip flights start and end.
    eng::Vec2 getChiHeapPos() const;

private:
    Options options_;
    std::shared_ptr<eng::Node> heapImage_;
};

} // namespace table
