/*
 * Fixes the inner container's height once, in the constructor, then measures rows and block down
 * from it. The counts are stored before the body runs, because watcherRows() reads them there.
 */
#include "modules/game/oxacomponents/ProfitLayout.h"

#include <algorithm>

ProfitLayout::ProfitLayout(const Sizes& sizes, int present, int left, int watchers)
    : s_(sizes), present_(present), left_(left), watchers_(watchers) {
    const float needed = TOP_GAP + static_cast<float>(left_ + present_) * s_.rowHeight + s_.blockHeight +
                         static_cast<float>(watcherRows()) * (WATCH_GAP + s_.watchHeight) + WATCH_BOTTOM;
    // Short content still fills the view, so rows hang from its top.
    inner_ = std::max(needed, s_.viewHeight);
}

float ProfitLayout::presentRowTop(int i) const {
    return inner_ - TOP_GAP - static_cast<float>(i) * s_.rowHeight + 0.1f * s_.rowHeight;
}

float ProfitLayout::leftRowTop(int j) const {
    return inner_ - TOP_GAP - static_cast<float>(present_ + j) * s_.rowHeight - 0.1f * s_.rowHeight;
}

float ProfitLayout::blockCollapsedY() const {
    return inner_ - TOP_GAP - s_.blockHeight - BLOCK_GAP;
}

float ProfitLayout::blockExpandedY() const {
    return blockCollapsedY() - static_cast<float>(present_ + left_) * s_.rowHeight;
}

int ProfitLayout::watcherRows() const {
    // Rounded up: 5 watchers give (5 + 3) / 4 = 2 rows, and 0 give 0.
    return (watchers_ + WATCH_COLUMNS - 1) / WATCH_COLUMNS;
}

eng::Vec2 ProfitLayout::watcherPosition(int k) const {
    // A block 608 wide with heads 80 wide gives (608 - 2 * 64) / 3 = 160.
    const float columnSpacing = (s_.blockWidth - 2 * (WATCH_GAP + s_.watchWidth / 2)) / (WATCH_COLUMNS - 1);
    const float rowSpacing = s_.watchHeight + WATCH_GAP;
    return {s_.watchOrigin.x + static_cast<float>(k % WATCH_COLUMNS) * columnSpacing,
            s_.watchOrigin.y - static_cast<float>(k / WATCH_COLUMNS) * rowSpacing};
}

std::int64_t ProfitLayout::averageBuyIn(const std::vector<std::int64_t>& buyIns) {
    std::int64_t sum = 0, count = 0;
    for (const std::int64_t b : buyIns) {
        if (b > 0) {
            sum += b;
            ++count;
        }
    }
    return count ? sum / count : 0;
}

std::int64_t ProfitLayout::shownTime(std::int64_t seconds) {
    return std::clamp<std::int64_t>(seconds, 0, 999);
}

float ProfitLayout::scrollPercent(float y, float innerHeight) {
    if (innerHeight <= VISIBLE_HEIGHT) {
        return 0;
    }
    // At an inner height of 2000, y runs from -800 (0) to 0 (100), and -400 gives 50. The check
    // above also keeps the divisor from being 0.
    return (y - (VISIBLE_HEIGHT - innerHeight)) / (innerHeight - VISIBLE_HEIGHT) * 100;
}
