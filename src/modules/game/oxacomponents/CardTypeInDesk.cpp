/*
 * Loads the chart layout once, keeps its marker and chart nodes, and turns a row number into the
 * marker's height. The install step registers create with the panel host, and create runs build
 * before handing the panel out, so update finds the nodes already looked up. The touch handlers
 * only raise events and leave opening and closing to their listeners.
 */
#include "modules/game/oxacomponents/CardTypeInDesk.h"

#include "core/ET.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"

void CardTypeInDesk::install() {
    InDeskPanel::setFactory(InDeskPanelName::cardType, [] { return create(); });
}

std::shared_ptr<CardTypeInDesk> CardTypeInDesk::create() {
    auto panel = std::make_shared<CardTypeInDesk>();
    panel->setName(TAG);
    panel->build();
    return panel;
}

std::optional<float> CardTypeInDesk::markerTop(int v) {
    if (v < 1) {
        return std::nullopt;
    }
    // Each row up takes one row height off the margin: row 1 gives 928 and row 3 gives 720.
    return BOTTOM_Y - static_cast<float>(v - 1) * ITEM_H;
}

void CardTypeInDesk::build() {
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("jsonCardTypeInDesk"));
    // After a failed load the panel still exists but is empty, with marker_ and chart_ null;
    // update and markerShown check for that.
    if (!layout_) {
        loge("the hand-ranking chart's layout did not load", TAG);
        return;
    }
    addChild(layout_);
    marker_ = eng::ui::Widget::seekByName(layout_, "img_sel", false);
    chart_ = eng::ui::Widget::seekByName(layout_, "pan_chart", false);
    if (const auto root = eng::ui::Widget::seekByName(layout_, "root", false)) {
        root->addTouchEventListener([](eng::ui::Widget*, eng::ui::TouchEventType type) {
            if (type == eng::ui::TouchEventType::ENDED) {
                ko::event().dispatchEvent(ET::REMOVE_VIEW_CARD_TYPE_IN_DESK);
                MusicPlayer::get().playMyEffect("BTN");
            }
        });
    }
    if (const auto back = eng::ui::Widget::seekAs<eng::ui::Button>(layout_, "btn_return", false)) {
        back->addClickEventListener(
            [](eng::ui::Widget*) { ko::event().dispatchEvent(ET::OPEN_VIEW_RIGHT_IN_DESK); });
    }
}

void CardTypeInDesk::update(int row) {
    if (!marker_ || !chart_) {
        return;
    }
    const auto top = markerTop(row);
    marker_->setVisible(top.has_value());
    if (top) {
        // The margin is measured down from the top while y grows upwards, hence the subtraction:
        // in a chart 1040 high, row 1 puts the marker at 112.
        marker_->setPositionY(chart_->getContentSize().height - *top);
    }
}

bool CardTypeInDesk::markerShown() const {
    return marker_ && marker_->isVisible();
}
