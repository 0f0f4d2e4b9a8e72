// ChainStep: one step of the table view's timed chains (the settlement, the claims, the collection of
// bets and the pot split). An operation that takes a step runs it when its own work is done, so steps
// nest into chains read from the outside in. Running a step (GameView::RunCb): `cb` at once, or after
// `time` seconds as an action of the view's billing node, so that stopping that node drops it; a step
// without `cb` does nothing. The closure holds whatever object and argument the step runs on; a step
// that may fire after its view is gone captures the view through ViewHandle, never strongly.
// Frame-loop thread only.
#pragma once

#include <functional>

struct ChainStep {
    static constexpr const char* TAG = "ChainStep";

    std::function<void()> cb;
    double time = 0;          // seconds before `cb` runs; 0 or less: at once
    bool noanimation = false; // read by the insurance claims: run the step and show nothing

    explicit operator bool() const { return static_cast<bool>(cb); }
};
