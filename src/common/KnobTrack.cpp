/*
 * Converts between a knob's position and a fraction of its track. wire() turns touches into
 * fractions for onSlide, and place() turns a fraction into a knob position and a bar percentage.
 * Dragging does not move the knob by itself: the receiver of onSlide has to call place().
 */
#include "common/KnobTrack.h"

KnobTrack::KnobTrack(const std::shared_ptr<eng::ui::Widget>& knob,
                     const std::shared_ptr<eng::ui::Widget>& start,
                     const std::shared_ptr<eng::ui::Widget>& end,
                     const std::shared_ptr<eng::ui::LoadingBar>& bar)
    : knob_(knob), start_(start), end_(end), bar_(bar) {}

// A mark that is gone counts as 0, so with both gone the track has no length.
std::pair<float, float> KnobTrack::ends() const {
    const auto start = start_.lock();
    const auto end = end_.lock();
    return {start ? start->getPositionX() : 0.f, end ? end->getPositionX() : 0.f};
}

// The fraction is not clamped here. On a track from 100 to 300, 0.25 puts the knob at 150 and the
// bar at 25.
void KnobTrack::place(double fraction) const {
    if (const auto bar = bar_.lock()) {
        bar->setPercent(static_cast<float>(fraction * 100));
    }
    if (const auto knob = knob_.lock()) {
        const auto [start, end] = ends();
        knob->setPositionX(start + static_cast<float>(fraction) * (end - start));
    }
}

void KnobTrack::wire(std::function<void(double fraction, bool released)> onSlide) {
    const auto knob = knob_.lock();
    if (!knob) {
        return;
    }
    // The handler keeps a copy of the track, so the original may go away; copies share drag_. The
    // weak pointers in the copy keep the knob from owning itself through its own listener.
    knob->addTouchEventListener(
        [track = *this, onSlide = std::move(onSlide)](eng::ui::Widget* sender, eng::ui::TouchEventType type) {
            const auto parent = sender->getParent();
            const auto local = [&](const eng::Vec2& world) {
                return parent ? parent->convertToNodeSpace(world).x : world.x;
            };
            const auto fraction = [&](float x) {
                const auto [start, end] = track.ends();
                const Drag& d = *track.drag_;
                // Track 100 to 300, knob at 150, touch from 155 to 205: (205 - 155 + 150 - 100) /
                // 200 = 0.5. Keeping the grip offset stops the knob from jumping to the finger.
                return end > start ? static_cast<double>(x - d.touch + d.knob - start) / (end - start) : 0.0;
            };
            switch (type) {
            case eng::ui::TouchEventType::BEGAN:
                *track.drag_ = {sender->getPositionX(), local(sender->getTouchBeganPosition())};
                break;
            case eng::ui::TouchEventType::MOVED:
                onSlide(fraction(local(sender->getTouchMovePosition())), false);
                break;
            case eng::ui::TouchEventType::ENDED:
                onSlide(fraction(local(sender->getTouchEndPosition())), true);
                break;
            case eng::ui::TouchEventType::CANCELED:
                onSlide(fraction(local(sender->getTouchMovePosition())), true);
                break;
            }
        });
}
