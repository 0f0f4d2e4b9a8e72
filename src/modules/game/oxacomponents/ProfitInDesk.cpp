/*
 * Draws the desk statistics: player rows, a block of watcher heads below them and the summary
 * figures. build() finds the layout's templates and wires the listeners, draws what the store
 * already holds and then asks for new data; each updateWithData() leads to rebuild(), which throws
 * away the old clones and draws from the store again. Positions come from a ProfitLayout made anew
 * in each rebuild, and its two block heights are kept for toggleRows(). The tracking_ flag
 * separates the user's scrolling, which is remembered, from movement caused by a rebuild.
 */
#include "modules/game/oxacomponents/ProfitInDesk.h"

#include "cache/Cache.h"
#include "cache/FriendInfo.h"
#include "cache/Profit.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <algorithm>

namespace {

using nlohmann::json;

const eng::Color4B kOwnColour{213, 208, 146, 255};
const eng::Color4B kTextColour{230, 230, 230, 255};
constexpr std::uint8_t kLeftOpacity = 200;
constexpr std::uint8_t kAwayOpacity = 100;
constexpr float kBackgroundPad = 10;

// Accepts integers and fractions and cuts toward zero, so 12.9 gives 12 and -12.9 gives -12. The
// bounds lie just under 2^53, where a double still holds each whole number exactly, and they keep
// the cast defined, since converting a double too large for int64 is not. Anything else, including
// NaN or an entry that is no object, gives 0.
std::int64_t whole(const json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) {
        return 0;
    }
    const double v = it->get<double>();
    return v >= -9.0e15 && v <= 9.0e15 ? static_cast<std::int64_t>(v) : 0;
}

std::optional<std::string> text(const json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
}

// Without friend data an empty object stands for the remark list, so the helper gets the same kind
// of argument either way.
std::string nameOf(const json& entry) {
    const auto& friends = Cache::instance().FriendInfo;
    return Util::getFriendRemark(text(entry, "openid"), text(entry, "nick"),
                                 friends ? json(friends->remarklist) : json::object());
}

template <class T> std::shared_ptr<T> child(const std::shared_ptr<eng::Node>& root, const char* name) {
    return eng::ui::Widget::seekAs<T>(root, name, false);
}

// The width and font go to the fitting helper for the number alone; the sign is put in front
// afterwards. If the helper returns nothing, the label shows "0" after the sign.
void setAmount(const std::shared_ptr<eng::ui::Text>& label, double amount, double width, int font,
               const std::string& sign = "") {
    if (!label) {
        return;
    }
    const auto shown = Util::getRightSizeByNumbers(label->getVirtualRenderer(), amount, width, font, true);
    label->setString(sign + shown.value_or("0"));
}

} // namespace

void ProfitInDesk::install() {
    InDeskPanel::setFactory(InDeskPanelName::profit, [] { return create(); });
}

// The shared_ptr must exist before build() runs, because build() calls shared_from_this().
std::shared_ptr<ProfitInDesk> ProfitInDesk::create() {
    auto panel = std::make_shared<ProfitInDesk>();
    panel->setName(TAG);
    panel->build();
    return panel;
}

void ProfitInDesk::build() {
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("jsonProfitInDesk"));
    if (!layout_) {
        loge("the desk statistics' layout did not load", TAG);
        return;
    }
    addChild(layout_);
    scroll_ = child<eng::ui::ScrollView>(layout_, "scrollView");
    item_ = child<eng::ui::Widget>(layout_, "item");
    block_ = child<eng::ui::Widget>(layout_, "panel_view");
    watchItem_ = child<eng::ui::Widget>(layout_, "item_watch");
    toggle_ = child<eng::ui::Button>(layout_, "btn_open_collect");
    // The templates stay in the layout but hidden, which is why each clone is made visible when it
    // is drawn.
    if (item_) {
        item_->setVisible(false);
    }
    if (watchItem_) {
        watchItem_->setVisible(false);
    }
    layout_->setCascadeOpacityEnabled(true);
    layout_->setOpacity(0);
    layout_->runAction(eng::FadeIn::create(FADE_IN));

    const std::weak_ptr<ProfitInDesk> weak = std::static_pointer_cast<ProfitInDesk>(shared_from_this());
    if (const auto root = child<eng::ui::Widget>(layout_, "root")) {
        root->addTouchEventListener([](eng::ui::Widget*, eng::ui::TouchEventType type) {
            if (type == eng::ui::TouchEventType::ENDED) {
                ko::event().dispatchEvent(ET::REMOVE_VIEW_PROFIT_IN_DESK);
                MusicPlayer::get().playMyEffect("BTN");
            }
        });
    }
    if (toggle_) {
        toggle_->addClickEventListener([weak](eng::ui::Widget*) {
            if (const auto self = weak.lock()) {
                self->toggleRows();
            }
        });
    }
    if (scroll_) {
        scroll_->setBounceEnabled(true);
        scroll_->setInertiaScrollEnabled(true);
        // Scroll events count only while tracking_ is set. The edge and bounce events store
        // exactly 0 or 100, so an overshoot past the end is not remembered as a position; only
        // plain scrolling is computed from the container.
        scroll_->addEventListener([weak](eng::ui::ScrollView*, eng::ui::ScrollView::EventType type) {
            const auto self = weak.lock();
            if (!self || !self->tracking_) {
                return;
            }
            using E = eng::ui::ScrollView::EventType;
            if (type == E::SCROLL_TO_TOP || type == E::BOUNCE_TOP) {
                self->scrollPercent_ = 0.f;
            } else if (type == E::SCROLL_TO_BOTTOM || type == E::BOUNCE_BOTTOM) {
                self->scrollPercent_ = 100.f;
            } else if (type == E::SCROLLING) {
                self->trackScroll();
            }
        });
    }
    // A null UUID means there is nothing to draw yet, so the panel waits for updateWithData(). The
    // request below goes out in both cases, and old figures stay visible until the answer comes.
    if (Cache::instance().profit && !Cache::instance().profit->getUUID().is_null()) {
        rebuild();
    }
    ko::event().dispatchEvent(ET::REQUEST_PROFIT, json::object());
}

// Uses scroll_ without a test: its only caller is the listener on scroll_ itself.
void ProfitInDesk::trackScroll() {
    const float inner = scroll_->getInnerContainerSize().height;
    scrollPercent_ = ProfitLayout::scrollPercent(scroll_->getInnerContainerPosition().y, inner);
}

void ProfitInDesk::updateWithData(const json&) {
    rebuild();
}

// Needs the scroll view, the block and both templates; if one is missing, nothing is drawn and the
// earlier state stays.
void ProfitInDesk::rebuild() {
    if (!layout_ || !scroll_ || !item_ || !block_ || !watchItem_) {
        return;
    }
    // Resizing the container and jumping can raise scroll events of their own. With tracking off
    // they cannot overwrite the saved position before it is restored at the end.
    tracking_ = false;
    // Clones are detached from their parents before the vectors are cleared; clearing alone would
    // drop the references here and leave the old rows and heads on screen.
    for (const auto& row : rows_) {
        row->removeFromParent();
    }
    for (const auto& head : heads_) {
        head->removeFromParent();
    }
    rows_.clear();
    heads_.clear();

    // A static object is used so that the references below stay valid when there is no store.
    static const Profit empty;
    const Profit& store = Cache::instance().profit ? *Cache::instance().profit : empty;
    const auto& now = store.getNowList();
    const auto& left = store.getLeaveList();
    const auto& online = store.getOnlineViewList();
    const auto& away = store.getLeaveViewList();

    // Sizes are measured from the widgets themselves, so a change in the layout file needs no
    // change here. The container height and the row positions come from the same ProfitLayout and
    // must stay together.
    ProfitLayout::Sizes sizes;
    sizes.viewHeight = scroll_->getContentSize().height;
    sizes.rowHeight = item_->getContentSize().height;
    sizes.blockWidth = block_->getContentSize().width;
    sizes.blockHeight = block_->getContentSize().height;
    sizes.watchWidth = watchItem_->getContentSize().width;
    sizes.watchHeight = watchItem_->getContentSize().height;
    sizes.watchOrigin = watchItem_->getPosition();
    const ProfitLayout layout(sizes, static_cast<int>(now.size()), static_cast<int>(left.size()),
                              static_cast<int>(online.size() + away.size()));
    scroll_->setInnerContainerSize({scroll_->getContentSize().width, layout.innerHeight()});

    std::vector<std::int64_t> buyIns;
    for (std::size_t i = 0; i < now.size(); ++i) {
        drawRow(now[i], layout.presentRowTop(static_cast<int>(i)), false, false);
        buyIns.push_back(whole(now[i], "exchange_chips"));
    }
    // The index starts again at 0 for players who left, and only the first of them gets the mark
    // that opens that group.
    for (std::size_t j = 0; j < left.size(); ++j) {
        drawRow(left[j], layout.leftRowTop(static_cast<int>(j)), true, j == 0);
        buyIns.push_back(whole(left[j], "exchange_chips"));
    }
    collapsedY_ = layout.blockCollapsedY();
    expandedY_ = layout.blockExpandedY();
    // The rows come back shown; the toggle keeps its state and image.
    block_->setPositionY(expandedY_);

    // The index runs on across both lists, so the grid has no gap: with 3 online and 2 away, the
    // away heads take places 3 and 4. The caption counts only those online.
    int k = 0;
    for (const auto& w : online) {
        drawWatcher(w, k++, layout, true);
    }
    for (const auto& w : away) {
        drawWatcher(w, k++, layout, false);
    }
    if (const auto caption = child<eng::ui::Text>(layout_, "lbl_view")) {
        caption->setString(GameTxt::format("string_view", {std::to_string(online.size())}));
    }

    const auto number = [](const json& v) { return v.is_number() ? v.get<double>() : 0.0; };
    setAmount(child<eng::ui::Text>(layout_, "lbl_aveChips"), number(store.average_pot_chips), 80, 22);
    setAmount(child<eng::ui::Text>(layout_, "lbl_aveBuyIn"),
              static_cast<double>(ProfitLayout::averageBuyIn(buyIns)), 80, 22);
    if (const auto time = child<eng::ui::Text>(layout_, "lbl_aveTime")) {
        // Clamping comes before the cast, so an absurdly large average cannot make the conversion
        // undefined.
        const auto seconds = static_cast<std::int64_t>(std::clamp(number(store.average_time), -1.0, 1000.0));
        time->setString(std::to_string(ProfitLayout::shownTime(seconds)) + "s");
    }
    if (const auto hands = child<eng::ui::Text>(layout_, "lbl_totalTimes")) {
        hands->setString(std::to_string(static_cast<std::int64_t>(number(store.round_count))));
    }

    // The position is empty until the user first scrolls, and then the view starts at the top. A
    // saved 0 still takes the first branch.
    if (scrollPercent_) {
        scroll_->scrollToPercentVertical(*scrollPercent_, SCROLL_BACK_TIME, true);
    } else {
        scroll_->jumpToTop();
    }
    tracking_ = true;
}

// A clone is added to both scroll_ and rows_: the first shows it, the second lets rebuild() remove
// it and toggleRows() hide it. Only y is set, so x stays as the clone has it.
void ProfitInDesk::drawRow(const json& entry, float top, bool left, bool firstLeft) {
    auto row = item_->clone();
    row->setVisible(true);
    row->setPositionY(top);
    scroll_->addChild(row, 0);
    rows_.push_back(row);

    const bool own = Cache::instance().user && Cache::instance().user->uin() == whole(entry, "uin");
    const eng::Color4B colour = own ? kOwnColour : kTextColour;
    if (const auto back = child<eng::ui::Widget>(row, "pan_color_bg")) {
        back->setVisible(left);
        back->setOpacity(255);
    }
    if (const auto mark = child<eng::ui::Widget>(row, "img_leave")) {
        mark->setVisible(firstLeft);
    }
    const auto nick = child<eng::ui::Text>(row, "lbl_nick");
    if (nick) {
        nick->setString(Util::getFixName(nameOf(entry), 14));
        nick->setTextColor(colour);
        nick->setOpacity(left ? kLeftOpacity : 255);
    }
    if (const auto buyin = child<eng::ui::Text>(row, "lbl_buyin")) {
        // An insurance entry has its buy-in column left blank, while its result is still drawn
        // below.
        if (whole(entry, "is_insurance") == 1) {
            buyin->setString("");
        } else {
            setAmount(buyin, static_cast<double>(whole(entry, "exchange_chips")), 217, 24);
        }
        buyin->setTextColor(colour);
        buyin->setOpacity(left ? kLeftOpacity : 255);
    }
    const std::int64_t result = whole(entry, "win_chips");
    const auto back = child<eng::ui::ImageView>(row, "img_win");
    const auto label = child<eng::ui::Text>(row, "lbl_win");
    if (back && label) {
        const char* image = result > 0   ? "game_profix_win_bg"
                            : result < 0 ? "game_profix_lose_bg"
                                         : "game_profix_level_bg";
        back->loadTexture(GameRes::path(image));
        // The sign and the magnitude are handled apart: -350 takes the losing image, is fitted as
        // 350 and gets "-" in front. The negation cannot overflow, since whole() stays within
        // 9.0e15.
        if (result == 0) {
            label->setString("0");
        } else {
            setAmount(label, static_cast<double>(result > 0 ? result : -result), 70, 22,
                      result > 0 ? "+" : "-");
        }
        // The background only grows. With a width of 100 and 95 of text, 95 is over 90, so it
        // becomes 105; text of 60 leaves it at 100. The label is centred after this, on the final
        // size.
        auto size = back->getContentSize();
        const float textWidth = label->getVirtualRendererSize().width;
        if (textWidth > size.width - kBackgroundPad) {
            size.width = textWidth + kBackgroundPad;
            back->setContentSize(size);
        }
        label->setPosition(size.width / 2, size.height / 2);
    }
}

void ProfitInDesk::drawWatcher(const json& entry, int k, const ProfitLayout& layout, bool online) {
    auto head = watchItem_->clone();
    head->setVisible(true);
    block_->addChild(head);
    heads_.push_back(head);
    head->runAction(eng::MoveTo::create(HEAD_MOVE_TIME, layout.watcherPosition(k)));
    const std::uint8_t opacity = online ? 255 : kAwayOpacity;
    const auto image = child<eng::ui::Widget>(head, "img_head");
    if (image) {
        image->setOpacity(opacity);
        Util::HeadOptions options;
        options.url = true;
        options.circle = true;
        options.add = true;
        options.scale = 64;
        Util::updateUserHead(image, text(entry, "portrait"), static_cast<int>(whole(entry, "sex")), options);
        image->setTouchEnabled(true);
        // The entry is copied into the listener, because the store's lists may change while the
        // head is on screen.
        image->addClickEventListener([entry](eng::ui::Widget*) {
            ko::event().dispatchEvent(ET::REMOVE_VIEW_PROFIT_IN_DESK);
            ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG,
                                      json{{"name", DialogName::gamer}, {"data", entry}});
        });
    }
    if (const auto nick = child<eng::ui::Text>(head, "lbl_nick")) {
        nick->setString(Util::getFixName(nameOf(entry), 10));
        nick->setOpacity(opacity);
    }
}

// Rows are hidden, not removed, so playerRows() keeps its count while they are collapsed. The
// block moves between the two heights saved by the last rebuild, closing the space the rows leave
// or making room for them again.
void ProfitInDesk::toggleRows() {
    rowsShown_ = !rowsShown_;
    for (const auto& row : rows_) {
        row->setVisible(rowsShown_);
    }
    if (toggle_) {
        toggle_->loadTextureNormal(
            GameRes::path(rowsShown_ ? "profit_record_collect" : "profit_record_open"));
    }
    if (scroll_) {
        scroll_->jumpToTop();
    }
    if (block_) {
        block_->setPositionY(rowsShown_ ? expandedY_ : collapsedY_);
    }
}

void ProfitInDesk::remove() {
    // Tracking ends before the base class takes the panel down, so scroll events raised during
    // removal are ignored.
    tracking_ = false;
    InDeskPanel::remove();
}
