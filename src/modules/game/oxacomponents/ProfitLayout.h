// ProfitLayout: the desk statistics panel's sums as pure state, apart from any drawing: the scroll
// view's inner height, where each player row, the watcher block and each watcher head stand, the
// figures (average buy-in rounded down, average time clamped to 0..999) and the scroll position in
// percent. Coordinates are the scroll view's inner container's, y up. Values only; any thread.
#pragma once

#include "engine/core/math/Vec2.h"

#include <cstdint>
#include <vector>

struct ProfitLayout {
    static constexpr float TOP_GAP = 8;
    static constexpr int WATCH_COLUMNS = 4;
    static constexpr float WATCH_GAP = 24;    // between watcher rows, and from the block's sides
    static constexpr float WATCH_BOTTOM = 20; // under the grid
    static constexpr float BLOCK_GAP = 10;    // the block under the top gap
    static constexpr float VISIBLE_HEIGHT = 1200;

    // The sizes of the layout's pieces.
    struct Sizes {
        float viewHeight = 0; // the scroll view's own height
        float rowHeight = 0;  // the player row template
        float blockWidth = 0; // the watcher block
        float blockHeight = 0;
        float watchWidth = 0; // the watcher head template
        float watchHeight = 0;
        eng::Vec2 watchOrigin; // the template's position in the block
    };

    ProfitLayout(const Sizes& sizes, int present, int left, int watchers);

    float innerHeight() const { return inner_; }
    // Where the top of a player row stands: the present players first, then those who left.
    float presentRowTop(int i) const;
    float leftRowTop(int j) const;
    // The watcher block's bottom-left y with the rows collapsed and shown.
    float blockCollapsedY() const;
    float blockExpandedY() const;
    int watcherRows() const;
    // The place of the k-th watcher head in the block (online first, then the others).
    eng::Vec2 watcherPosition(int k) const;

    // The sum of the buy-ins above 0 divided by their count, rounded down; 0 without any.
    static std::int64_t averageBuyIn(const std::vector<std::int64_t>& buyIns);
    // The average time shown: 0 when negative, 999 at most.
    static std::int64_t shownTime(std::int64_t seconds);
    // The scroll position in percent of an inner container at `y`; 0 at the top, 100 at the bottom.
    static float scrollPercent(float y, float innerHeight);

private:
    Sizes s_;
    int present_, left_, watchers_;
    float inner_;
};
