// RecordInDesk: the hand records panel ("record"), slid in from the right by the panel host. It shows
// one past hand of the desk at a time: the board (and the extra boards of a board run several times),
// a row per player (head, name, two cards, hand name, net result, insurance result) and the hand's
// insurance total; the player pages with four page buttons and a slider, whose state is a
// RecordPager. The page list lives on the desk model (`recordRoundID`, merged by the host before the
// panel sees an answer); the page chosen is written through the view's host (setRecordChipSelected).
// Life: made by the host (InDeskPanel::setFactory, installed by install()) after the opening answer;
// the host calls update with it, updatePageByGame with each later answer while the panel is open, and
// remove when it closes. The panel fetches further pages itself (CMD_GAME_LAST_RECORD). At remove the
// knob placements and the still timer are cancelled, and answers arriving after it are dropped.
// Rows and card slots are a pool made at the first draw and reused for every page. Frame-loop thread.
#pragma once

#include "modules/game/oxacomponents/InDeskPanel.h"
#include "modules/game/oxacomponents/RecordPager.h"

#include "engine/core/math/Vec2.h"

#include <memory>
#include <optional>
#include <vector>

namespace table {
class Card;
}
namespace eng::ui {
class ImageView;
class ListView;
class Text;
class Widget;
} // namespace eng::ui

class RecordInDesk : public InDeskPanel {
public:
    static constexpr const char* TAG = "RecordInDesk";
    static constexpr float FADE_IN = 0.1f;
    static constexpr int POOL_ROWS = 9;
    static constexpr float BOARD_SCALE = 0.75f;
    static constexpr float ROW_CARD_SCALE = 0.48f;
    static constexpr int PLACE_TAG = 7110; // the delayed knob placement on the global layer
    static constexpr int STILL_TAG = 7111; // the still timer

    static void install();
    static std::shared_ptr<RecordInDesk> create();

    void update(const Reader& recordsAnswer) override;
    void updatePageByGame(const Reader& recordsAnswer) override;
    void remove() override;

    const RecordPager& pager() const { return *pager_; }
    // The page buttons (0 first .. 3 last) and the slider, as a finger works them.
    void pressPage(int button);
    void knobBegan();
    void knobMoved(float trackX);
    void knobEnded();
    // What the last draw shows, for the table's checks.
    int rowsDrawn() const { return rowsDrawn_; }
    int extraBoards() const { return extraBoards_; }
    int64_t insuranceTotal() const { return insuranceTotal_; }

private:
    void build();
    void fetch(const RecordPager::Fetch& fetch, bool fromButton);
    void showPage();
    void placeKnobLater();
    void placeKnob();
    void makePool();
    void drawRow(const Reader& row, const std::shared_ptr<eng::ui::Widget>& item);
    void drawBoards(const Reader& first);

    std::unique_ptr<RecordPager> pager_;
    std::shared_ptr<eng::ui::Widget> layout_, knob_, publicBg_;
    std::shared_ptr<eng::ui::ListView> list_;
    std::shared_ptr<eng::ui::Text> page_, insurance_, insuranceCoin_;
    std::vector<std::shared_ptr<eng::ui::Widget>> rows_;
    std::vector<std::shared_ptr<table::Card>> board_;
    std::vector<std::shared_ptr<eng::ui::Widget>> strips_;
    std::vector<std::vector<std::shared_ptr<table::Card>>> stripCards_;
    float trackStart_ = 0, trackEnd_ = 0, knobStartX_ = 0, touchStartX_ = 0;
    float listHeight_ = 0;
    eng::Vec2 listPos_, publicPos_, insurancePos_, insuranceCoinPos_;
    bool pooled_ = false;
    bool removed_ = false;
    int rowsDrawn_ = 0, extraBoards_ = 0;
    int64_t insuranceTotal_ = 0;
};
