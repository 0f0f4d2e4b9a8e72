#include "modules/game/GestureClassifier.h"

GestureClassifier::Gesture GestureClassifier::classify(float, float) {
    return Gesture::None;
}

void GestureClassifier::began(const eng::Vec2& pos) {
    start_ = pos;
}

GestureClassifier::MoveAction GestureClassifier::moved(const eng::Vec2&, const TableState&) {
    return {};
}

GestureClassifier::EndAction GestureClassifier::ended(const eng::Vec2&, const TableState&) {
    return EndAction::None;
}
