// KnobTrack: a slider knob dragged along a horizontal track between two marks of a layout, with the
// bar that fills up to it. The track runs from the x of the start mark to that of the end mark (read
// at each use, in the knob's parent); the knob and the bar are placed at a fraction of it. A wired knob
// reports each move with onSlide(fraction, false) and its release or cancel with onSlide(fraction,
// true), where fraction = (knob x at the touch's start + the touch's travel - track start) / track
// length, unclamped (0 for a track without length). Holds the widgets weakly: a track whose widgets
// are gone places and reports nothing. Frame-loop thread only.
#pragma once

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <memory>
#include <utility>

class KnobTrack {
public:
    static constexpr const char* TAG = "KnobTrack";

    KnobTrack() = default;
    KnobTrack(const std::shared_ptr<eng::ui::Widget>& knob, const std::shared_ptr<eng::ui::Widget>& start,
              const std::shared_ptr<eng::ui::Widget>& end, const std::shared_ptr<eng::ui::LoadingBar>& bar);

    // Installs the knob's touch handler; `onSlide` is called for every move and once per release.
    void wire(std::function<void(double fraction, bool released)> onSlide);
    // Places the knob at a fraction of the track and fills the bar to it.
    void place(double fraction) const;
    // The x of the track's two ends.
    std::pair<float, float> ends() const;

private:
    struct Drag {
        float knob = 0, touch = 0;
    };

    std::weak_ptr<eng::ui::Widget> knob_, start_, end_;
    std::weak_ptr<eng::ui::LoadingBar> bar_;
    std::shared_ptr<Drag> drag_ = std::make_shared<Drag>();
};
