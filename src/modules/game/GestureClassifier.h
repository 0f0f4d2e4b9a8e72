// GestureClassifier: the table's pull gestures as a pure function of one touch's track. A touch is
// classified once, at its first move beyond MIN_SLIDE_LEN (50 design points), in this order: dy > 50
// pull up (the emoticon panel), else dx > 50 pull right (the desk statistics), else dx < -50 pull
// left (the quick menu, or the hand records in record mode); dx and dy are the position minus the
// start, y upward. While it moves, the table follows a pull up within 0..HEIGHT_BOTTOM_B and a pull
// left within 0..-WIDTH_RIGHT_S once the panel is open; at the end a pull up longer than 120 opens the
// emoticon panel, a pull left longer than 90 the quick menu (or the records), shorter ones close them,
// and a pull right always opens the statistics. In record mode a left pull asks for the hand records
// at most once per touch (its first move, or its end when no move asked). The classifier decides; the
// table view raises the events. No engine nodes, no events, no model.
#pragma once

#include "engine/core/math/Vec2.h"

#include <optional>

class GestureClassifier {
public:
    static constexpr const char* TAG = "GestureClassifier";
    static constexpr float MIN_SLIDE_LEN = 50;
    static constexpr float HEIGHT_BOTTOM_B = 300;
    static constexpr float WIDTH_RIGHT_S = 150;
    static constexpr float OPEN_FACE_LEN = 120;
    static constexpr float OPEN_RIGHT_LEN = 90;
    static constexpr float FACE_AT_REST = 10000;

    // The view's `isPullOtherView` values.
    enum class Gesture { None = 0, PullUp = 1, PullRight = 2, PullLeft = 4 };

    // What the table does on one move.
    struct MoveAction {
        std::optional<float> viewY;        // the table view follows a pull up to this y
        std::optional<float> viewX;        // the table view follows a pull left to this x
        bool openFace = false;             // OPEN_VIEW_FACE_IN_DESK {animation false}
        std::optional<float> faceDistance; // FACE_APPEAR_ANIMATION {distance}
        bool openRight = false;            // OPEN_VIEW_RIGHT_IN_DESK {animation false}
        bool openRecord = false;           // OPEN_VIEW_RECORD_IN_DESK
    };
    // What the table does when the touch ends.
    enum class EndAction { None, OpenFace, RemoveFace, OpenProfit, OpenRight, OpenRecord, RemoveRight };

    // The state the gesture reads from the table at each move.
    struct TableState {
        bool menuOpen = false;
        bool faceOpen = false;
        bool rightOpen = false;
        bool recordMode = false;
    };

    static Gesture classify(float dx, float dy);
    // One move of a pull up by dy: the open emoticon panel follows within 0..HEIGHT_BOTTOM_B, a closed
    // one is asked for; the panel always hears the distance.
    static MoveAction pullUp(float dy, bool faceOpen);

    // A new touch: the gesture of the last one is cleared (a left pull that asked for the records at
    // its end keeps its gesture until then).
    void began(const eng::Vec2& pos);
    MoveAction moved(const eng::Vec2& pos, const TableState& table);
    EndAction ended(const eng::Vec2& pos, const TableState& table);
    Gesture gesture() const { return gesture_; }

private:
    eng::Vec2 start_;
    Gesture gesture_ = Gesture::None;
    bool recordsAsked_ = false; // this touch asked for the hand records
};
