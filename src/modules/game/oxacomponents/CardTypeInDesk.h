// CardTypeInDesk: the hand-ranking chart ("cardType"), slid in from the right by the panel host over
// the quick menu. The chart is a picture of its layout: ten rows 104 points apart (ITEM_H), royal
// flush at the top and high card at the bottom; the panel only places the marker on the row of the
// player's best hand, once, when the host calls update right after making it (the hand type plus
// one: row 1 high card .. row 10 royal flush; below 1 no marker). Life: made by the host
// (InDeskPanel::setFactory, installed by install()); a tap on the background raises
// REMOVE_VIEW_CARD_TYPE_IN_DESK, the return button OPEN_VIEW_RIGHT_IN_DESK. Reads and writes no
// model. Frame-loop thread only.
#pragma once

#include "modules/game/oxacomponents/InDeskPanel.h"

#include <optional>

namespace eng::ui {
class Widget;
}

class CardTypeInDesk : public InDeskPanel {
public:
    static constexpr const char* TAG = "CardTypeInDesk";
    static constexpr float ITEM_H = 104;
    static constexpr float BOTTOM_Y = 928; // the marker's top margin on the lowest row

    static void install();
    static std::shared_ptr<CardTypeInDesk> create();

    // The marker's top margin in the chart for row `v`; nothing (no marker) below 1.
    static std::optional<float> markerTop(int v);

    void update(int row) override;
    bool markerShown() const;

private:
    void build();
    std::shared_ptr<eng::ui::Widget> layout_, marker_, chart_;
};
