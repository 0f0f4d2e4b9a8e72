// GuideView: the new-player guide, a full-screen layer of the overlay with three images, all hidden
// at first and all at the layer's origin (the overlay places the layer at the screen centre): step 1
// `img_guide_right`, step 2 `img_guide_left`, step 3 `img_guide_top`. While it is on the scene it
// claims and swallows every touch; start shows step 1, the end of each touch shows the next step,
// and the end of a touch on the last step removes the guide. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>

class GuideView : public eng::Node {
public:
    static constexpr const char* TAG = "GuideView";
    static constexpr int TOTAL_STEP = 3;

    static std::shared_ptr<GuideView> create();
    void start();
    // 0 before start, then 1 to TOTAL_STEP.
    int step() const { return step_; }

private:
    void next();
    int step_ = 0;
};
