// ProfitInDesk: the desk statistics panel ("profit"), slid in from the left by the panel host. It
// draws the statistics store (Cache.profit): a row per player present, then per player who bought in
// and left, the watchers as a grid of heads (online first), and the four figures; the sums come from
// ProfitLayout. Life: made by the host (InDeskPanel::setFactory, installed by install()) when no
// other panel is open; it draws what the store holds and asks for fresh statistics (REQUEST_PROFIT)
// once at construction; the host calls updateWithData after each statistics message while it is
// open and remove when it closes. The scroll position (in percent) and the collapse toggle live as
// long as the panel. A tap on the background raises REMOVE_VIEW_PROFIT_IN_DESK; a tap on a watcher's
// head raises it too and then opens that watcher's card (OPEN_VIEW_DIALOG "gamer"). It reads the
// store only and writes nothing. Frame-loop thread only.
#pragma once

#include "modules/game/oxacomponents/InDeskPanel.h"
#include "modules/game/oxacomponents/ProfitLayout.h"

#include <optional>
#include <vector>

namespace eng::ui {
class ScrollView;
class Widget;
class Button;
} // namespace eng::ui

class ProfitInDesk : public InDeskPanel {
public:
    static constexpr const char* TAG = "ProfitInDesk";
    static constexpr float FADE_IN = 0.1f;
    static constexpr float SCROLL_BACK_TIME = 0.5f;
    static constexpr float HEAD_MOVE_TIME = 0.01f;

    static void install();
    static std::shared_ptr<ProfitInDesk> create();

    // Rebuilds everything from the statistics store; the argument is ignored.
    void updateWithData(const nlohmann::json& data) override;
    void remove() override;

    // What the last rebuild drew, for the table's checks.
    int playerRows() const { return static_cast<int>(rows_.size()); }
    int watcherHeads() const { return static_cast<int>(heads_.size()); }
    bool rowsShown() const { return rowsShown_; }
    std::optional<float> scrollPercent() const { return scrollPercent_; }
    void toggleRows();

private:
    void build();
    void rebuild();
    void drawRow(const nlohmann::json& entry, float top, bool left, bool firstLeft);
    void drawWatcher(const nlohmann::json& entry, int k, const ProfitLayout& layout, bool online);
    void trackScroll();

    std::shared_ptr<eng::ui::Widget> layout_;
    std::shared_ptr<eng::ui::ScrollView> scroll_;
    std::shared_ptr<eng::ui::Widget> item_, block_, watchItem_;
    std::shared_ptr<eng::ui::Button> toggle_;
    std::vector<std::shared_ptr<eng::ui::Widget>> rows_, heads_;
    bool rowsShown_ = true;
    bool tracking_ = false;
    float collapsedY_ = 0, expandedY_ = 0;
    std::optional<float> scrollPercent_;
};
