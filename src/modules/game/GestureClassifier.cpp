#include "modules/game/GestureClassifier.h"

GestureClassifier::Gesture GestureClassifier::classify(float dx, float dy) {
    if (dy > MIN_SLIDE_LEN) {
        return Gesture::PullUp;
    }
    if (dx > MIN_SLIDE_LEN) {
        return Gesture::PullRight;
    }
    if (dx < -MIN_SLIDE_LEN) {
        return Gesture::PullLeft;
    }
    return Gesture::None;
}

GestureClassifier::MoveAction GestureClassifier::pullUp(float dy, bool faceOpen) {
    MoveAction action;
    if (!faceOpen) {
        action.openFace = true;
    } else if (dy > 0 && dy <= HEIGHT_BOTTOM_B) {
        action.viewY = dy;
    }
    action.faceDistance = dy;
    return action;
}

void GestureClassifier::began(const eng::Vec2& pos) {
    start_ = pos;
    gesture_ = Gesture::None;
    recordsAsked_ = false;
}

GestureClassifier::MoveAction GestureClassifier::moved(const eng::Vec2& pos, const TableState& table) {
    MoveAction action;
    if (table.menuOpen) {
        return action;
    }
    const float dx = pos.x - start_.x;
    const float dy = pos.y - start_.y;
    if (gesture_ == Gesture::None) {
        gesture_ = classify(dx, dy);
    }
    switch (gesture_) {
    case Gesture::PullUp:
        action = pullUp(dy, table.faceOpen);
        break;
    case Gesture::PullLeft:
        if (table.rightOpen) {
            if (-dx > 0 && -dx <= WIDTH_RIGHT_S) {
                action.viewX = dx;
            }
        } else if (table.recordMode) {
            // The records are asked for once per gesture, not at every move.
            action.openRecord = !recordsAsked_;
            recordsAsked_ = true;
        } else {
            action.openRight = true;
        }
        break;
    case Gesture::PullRight:
    case Gesture::None:
        break;
    }
    return action;
}

GestureClassifier::EndAction GestureClassifier::ended(const eng::Vec2& pos, const TableState& table) {
    const float dx = pos.x - start_.x;
    const float dy = pos.y - start_.y;
    EndAction action = EndAction::None;
    switch (gesture_) {
    case Gesture::PullUp:
        action = dy > OPEN_FACE_LEN ? EndAction::OpenFace : EndAction::RemoveFace;
        break;
    case Gesture::PullRight:
        action = EndAction::OpenProfit;
        break;
    case Gesture::PullLeft:
        if (-dx > OPEN_RIGHT_LEN) {
            if (table.recordMode) {
                // The gesture stays until the next touch clears it.
                const bool ask = !recordsAsked_;
                recordsAsked_ = true;
                return ask ? EndAction::OpenRecord : EndAction::None;
            }
            action = EndAction::OpenRight;
        } else {
            action = EndAction::RemoveRight;
        }
        break;
    case Gesture::None:
        break;
    }
    gesture_ = Gesture::None;
    return action;
}
