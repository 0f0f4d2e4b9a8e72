/*
 * Shows the price of the next use of extra time and turns a press into an event. The price is
 * looked up afresh by nextPrice on each updateCallTimeCost, while the length image and the
 * centring are settled once in the constructor. A missing panel or child leaves its pointer null,
 * and the methods then do nothing or report false.
 */
#include "modules/game/components/button/CallTime.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "res/GameRes.h"

namespace table {

CallTime::CallTime(std::shared_ptr<eng::Node> node) : node_(std::move(node)) {
    if (!node_) {
        logw("the time-bank button has no layout panel", TAG);
        return;
    }
    btn_ = eng::ui::Widget::seekAs<eng::ui::Button>(node_, "bnt_calltime");
    imgSecond_ = btn_ ? eng::ui::Widget::seekAs<eng::ui::ImageView>(btn_, "img_second") : nullptr;
    imgCoin_ = eng::ui::Widget::seekAs<eng::ui::ImageView>(node_, "img_calltimecoin");
    lblCost_ = eng::ui::Widget::seekAs<eng::ui::Text>(node_, "lbl_calltime");
    const Desk& desk = deskModel();
    // An absent `call_time`, or one other than 20, shows the 60 second image.
    const bool twenty = desk.call_time.value_or(0) == TOTAL_CALLTIME_20;
    if (imgSecond_) {
        imgSecond_->loadTexture(GameRes::path(twenty ? "img_calltime_second20" : "img_calltime_second60"));
    }
    // The price has to be written before the centring below, which measures the label's width;
    // later price changes do not centre it again.
    updateCallTimeCost();
    // Coin and price centred once in the panel's width.
    if (imgCoin_ && lblCost_) {
        const float W = node_->getContentSize().width;
        const float c = imgCoin_->getContentSize().width * imgCoin_->getScaleX();
        const float w = lblCost_->getContentSize().width * lblCost_->getScaleX();
        // With W 200, c 30 and w 50 the margin is 60, so the coin starts at 65 and the price at 60
        // + 30 - 3 = 87.
        const float margin = (W - c - w) / 2;
        imgCoin_->setAnchorPoint({0, imgCoin_->getAnchorPoint().y});
        lblCost_->setAnchorPoint({0, lblCost_->getAnchorPoint().y});
        imgCoin_->setPositionX(margin + 5);
        lblCost_->setPositionX(margin + c - 3);
    }
    if (btn_) {
        btn_->setTouchEnabled(true);
        btn_->addClickEventListener([](eng::ui::Widget*) { ko::event().dispatchEvent(ET::USER_CALL_TIME); });
    }
}

CallTime::~CallTime() {
    if (btn_) {
        btn_->addClickEventListener({});
    }
}

void CallTime::setVisible(bool visible) {
    if (node_) {
        node_->setVisible(visible);
    }
}

bool CallTime::isVisible() const {
    return node_ && node_->isVisible();
}

int64_t CallTime::nextPrice() {
    const auto& cache = Cache::instance();
    // Without a configuration or a known room the price is 0.
    if (!cache.Config) {
        return 0;
    }
    const Desk& desk = deskModel();
    const auto room = cache.Config->_roomList.find(desk.roomid.value_or(0));
    if (room == cache.Config->_roomList.end()) {
        return 0;
    }
    const auto& list = room->second.call_time_gold_list;
    const int64_t used = desk.play_info.call_time_count.value_or(0);
    // The count of uses so far is the zero-based index of the next price: with three entries,
    // count 0 takes the first and count 3 falls through to the flat `call_time_gold`.
    if (used >= 0 && used < static_cast<int64_t>(list.size())) {
        return list[static_cast<std::size_t>(used)];
    }
    return room->second.call_time_gold.value_or(0);
}

void CallTime::updateCallTimeCost() {
    if (lblCost_) {
        lblCost_->setString(Util::getFormatString(static_cast<double>(nextPrice())));
    }
}

void CallTime::setBtnCanTouch(bool on) {
    if (btn_) {
        btn_->setTouchEnabled(on);
    }
}

bool CallTime::canTouch() const {
    return btn_ && btn_->isTouchEnabled();
}

} // namespace table
