// UserChipHeap: a seat's chip-heap image and the lift of the own hole cards (a seat's `myChipHeap`).
// On the own seat it shows a heap image with the stack label above the seat and, while the player's
// turn countdown runs, lifts the cards and the heap (pushUpMyself) and lowers them again
// (pullDownMyself). A plain object over the seat's nodes, given the seat as parent; its movements are
// actions on those nodes and die with them. Reads no model. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

namespace eng {
class Action;
}

#include <array>
#include <memory>
#include <utility>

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
    // The heap image's place on the seat: where the own seat's chip flights start and end (its
    // resting place while there is no image).
    eng::Vec2 getChiHeapPos() const;
    // The lifted place of own card 1 or 2 (the drag starts from it), from the seat's card
    // placeholders, and the lifted cards' scale.
    eng::Vec2 liftedCardPlace(int slot) const;
    float liftedCardScale() const { return options_.scalemy + 0.05f; }
    bool hasHeapImage() const { return heapImage_ != nullptr; }
    // The heap image's name (what the play driver's layout check looks for).
    static constexpr const char* IMAGE_NAME = "img_chip_heap";
    static constexpr int HEAP_Z = 2;
    static constexpr int OVER_HEAP_Z = HEAP_Z + 1;
    static constexpr float PUSH_TIME = 0.3f;
    static constexpr float PULL_TIME = 0.2f;
    static constexpr float CARD_PUSH_TIME = 0.2f;
    static constexpr float CARD_PULL_TIME = 0.3f;

private:
    // The five elements: the heap image, the stack label, its background, card 1 and card 2.
    enum Element { HEAP, LABEL, LABEL_BG, CARD1, CARD2, ELEMENTS };
    std::array<std::shared_ptr<eng::Node>, ELEMENTS> elements() const;
    void computePlaces();
    // Stops the movements last started and moves the five elements to their places.
    void moveTo(const std::array<eng::Vec2, ELEMENTS>& places, float heapTime, float cardTime,
                float cardScaleTime, float cardScale);

    Options options_;
    std::shared_ptr<eng::Node> heapImage_;
    eng::Vec2 moneyPlace_, moneyBgPlace_;
    std::array<eng::Vec2, ELEMENTS> posPushUpArray{}, posPullDownArray{};
    // The movements last started, so that a new lift or lowering stops them first.
    std::array<std::pair<std::weak_ptr<eng::Node>, std::weak_ptr<eng::Action>>, ELEMENTS> actionPushAndPull{};
};

} // namespace table
