/*
 * Shows the desk settings form and turns touches into changes of one HouseHolderSetState. create()
 * takes a snapshot of the desk, makes the state from it, and only then lets build() look up the
 * widgets, bind the touches and draw everything once. From then on a touch goes to the state
 * first, and the draw methods read the result back, so no widget holds a value of its own. Widgets
 * missing from the layout are skipped by null checks. confirm() is the way out that sends
 * something: it posts the state's request and asks for two layers to be removed.
 */
#include "modules/householder/HouseHolderSet.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "net/Net.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

namespace {

constexpr float kGoldWidth = 100;
constexpr float kSpendWidth = 70;
constexpr int kMaxFont = 24;

// The font size changes only when rightSizeByNumbers gives one; otherwise the label keeps the size
// it had. The number passes through a double, which is exact for whole numbers up to 2^53.
void setNumber(const std::shared_ptr<eng::ui::Text>& label, int64_t n, float width) {
    if (!label) {
        return;
    }
    const Util::RightSize size = Util::rightSizeByNumbers(static_cast<double>(n), width, kMaxFont);
    label->setString(size.text);
    if (size.fontSize) {
        label->setFontSize(static_cast<float>(*size.fontSize));
    }
}

void style(const std::shared_ptr<eng::ui::Text>& label, bool chosen) {
    if (!label) {
        return;
    }
    label->setTextColor(eng::Color4B(chosen ? HouseHolderSet::CHOSEN : HouseHolderSet::PLAIN, 255));
    label->setFontSize(chosen ? HouseHolderSet::CHOSEN_SIZE : HouseHolderSet::PLAIN_SIZE);
}

// The desk as the layer opens: its range, approvals and room, the owner's gold, the offers.
HouseHolderSetState::Opening openingDesk() {
    const Desk& desk = deskModel();
    HouseHolderSetState::Opening d;
    d.carryMin = desk.carry_min.value_or(0);
    d.carryMax = desk.carry_max.value_or(0);
    d.needEnterAuthority = static_cast<int>(desk.need_enter_authority.value_or(0));
    d.needBuyinAuthority = static_cast<int>(desk.need_buyin_authority.value_or(0));
    const auto& cache = Cache::instance();
    // Without a Config or a room record both blinds stay 0. A big blind of 0 leaves the state
    // without a range, and a small blind of 0 makes each offer cost 0, because prices are
    // multiples of it.
    if (cache.Config) {
        if (const RoomInfo* room = cache.Config->getRoom(desk.roomid.value_or(0))) {
            d.bigBlind = room->big_blind.value_or(0);
            d.smallBlind = room->small_blind.value_or(0);
        }
        d.sheet = cache.Config->deskdelay_sheets;
    }
    if (d.bigBlind <= 0) {
        logw("the desk's room has no big blind: the buy-in range cannot be changed", HouseHolderSet::TAG);
    }
    d.gold = cache.user ? cache.user->getInt("gold").value_or(0) : 0;
    return d;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Tracks

float HouseHolderSet::Track::startX() const {
    return start ? start->getPositionX() : 0.f;
}

float HouseHolderSet::Track::length() const {
    // A length of 0 stands for a track with a missing end point; fractionOf() and the thumb
    // listener both test for it before dividing.
    return start && end ? end->getPositionX() - start->getPositionX() : 0.f;
}

// The result is not limited to 0..1: a point beyond an end gives a negative value or one above 1,
// which the state clamps. With the ends at x 40 and 740, a point at x 390 gives (390 - 40) / 700 =
// 0.5.
double HouseHolderSet::Track::fractionOf(const eng::Vec2& worldPoint) const {
    if (!panel || length() <= 0) {
        return 0;
    }
    return (panel->convertToNodeSpace(worldPoint).x - startX()) / length();
}

// ---------------------------------------------------------------------------------------------
// Opening

std::shared_ptr<HouseHolderSet> HouseHolderSet::create(const nlohmann::json& args) {
    auto layer = std::make_shared<HouseHolderSet>();
    const HouseHolderSetState::Opening desk = openingDesk();
    // The state is set before the layout is tried, because state() dereferences it even on a layer
    // whose layout failed to load. Such a layer is still returned, but build() never runs for it.
    layer->state_.emplace(desk);
    if (layer->loadLayout("HouseHolder_SetJson")) {
        layer->closeOnBackdrop();
        layer->build(args, desk);
    }
    return layer;
}

HouseHolderSet::HouseHolderSet() : HouseHolderView(HouseHolderLayer::houseHolderSet) {}

void HouseHolderSet::build(const nlohmann::json& args, const HouseHolderSetState::Opening& desk) {
    const bool given = args.is_object() && args.contains("remainTime") && args["remainTime"].is_string();
    updateGameLeftTime(given ? args["remainTime"].get<std::string>() : "00:00:00");
    if (const auto nick = widget<eng::ui::Text>("label_coindichi")) {
        nick->setString(deskModel().getCustomizeInfo().master_name.value_or(""));
    }
    setNumber(widget<eng::ui::Text>("lbl_textcoin"), desk.gold, kGoldWidth);
    spend_ = widget<eng::ui::Text>("lbl_textspend");
    if (spend_) {
        spend_->setString("0");
    }
    confirm_ = widget<eng::ui::Button>("btn_goumaibaoxian");
    if (confirm_) {
        confirm_->addClickEventListener([this](eng::ui::Widget*) { confirm(); });
    }
    if (const auto cancel = widget<eng::ui::Button>("btn_othermethod")) {
        cancel->addClickEventListener([this](eng::ui::Widget*) { requestClose(); });
    }

    const auto panel1 = widget<eng::ui::Widget>("panel_1");
    const auto panel2 = widget<eng::ui::Widget>("panel_2");
    const auto in = [](const std::shared_ptr<eng::ui::Widget>& panel, const std::string& name) {
        return panel ? eng::ui::Widget::seekByName(panel, name) : nullptr;
    };
    // Both panels use the same child names (btn_slider1, panel_touch and the two end points), so
    // each search starts at its own panel; a search from the root could not tell them apart.
    range_ = {panel1, in(panel1, "point_slider_start"), in(panel1, "point_slider_end"), in(panel1, "panel_touch")};
    time_ = {panel2, in(panel2, "point_slider_start"), in(panel2, "point_slider_end"), in(panel2, "panel_touch")};
    lower_ = std::dynamic_pointer_cast<eng::ui::Button>(in(panel1, "btn_slider1"));
    upper_ = std::dynamic_pointer_cast<eng::ui::Button>(in(panel1, "btn_slider2"));
    knob_ = std::dynamic_pointer_cast<eng::ui::Button>(in(panel2, "btn_slider1"));
    green_ = std::dynamic_pointer_cast<eng::ui::LoadingBar>(in(panel1, "bar_selectgreen"));
    yellow_ = std::dynamic_pointer_cast<eng::ui::LoadingBar>(in(panel1, "bar_selectyellow"));
    white_ = std::dynamic_pointer_cast<eng::ui::LoadingBar>(in(panel2, "bar_selectwhite"));
    if (const auto drText = std::dynamic_pointer_cast<eng::ui::Text>(in(panel1, "lbl_drtext"))) {
        drText->setString(GameTxt::text("householder_lbldrtext"));
    }
    // The thumbs are raised so that they are drawn above siblings of a lower order, such as the
    // bars they slide over.
    for (const auto& thumb : {lower_, upper_, knob_}) {
        if (thumb) {
            thumb->setLocalZOrder(2);
        }
    }
    if (state_->rangeEnabled()) {
        bindThumb(lower_, range_, &HouseHolderSet::moveLower, &HouseHolderSet::releaseLower);
        bindThumb(upper_, range_, &HouseHolderSet::moveUpper, &HouseHolderSet::releaseUpper);
        if (range_.touch) {
            range_.touch->setTouchEnabled(true);
            range_.touch->addClickEventListener([this](eng::ui::Widget* track) {
                // Thumb::None means that the tap fell between the thumbs or on one, so nothing
                // moved and nothing needs drawing again.
                if (state_->tapRange(range_.fractionOf(track->getTouchEndPosition())) !=
                    HouseHolderSetState::Thumb::None) {
                    drawRange();
                    drawRangeLabels();
                    drawConfirm();
                }
            });
        }
    } else {
        // Without a range the thumbs get no listener and the track takes no taps, so the range
        // cannot change; the tint shows this to the player.
        for (const auto& thumb : {lower_, upper_}) {
            if (thumb) {
                thumb->setEnabled(false);
                thumb->setColor(DISABLED_TINT);
            }
        }
    }
    bindThumb(knob_, time_, &HouseHolderSet::chooseOffer, &HouseHolderSet::releaseOffer);
    if (time_.touch) {
        time_.touch->setTouchEnabled(true);
        time_.touch->addClickEventListener([this](eng::ui::Widget* track) {
            const bool changed = state_->tapOffer(time_.fractionOf(track->getTouchEndPosition()));
            // The knob is drawn after each tap, but the labels and the price only when another
            // offer was chosen, since they depend on the offer alone.
            drawOffer();
            if (changed) {
                drawOfferLabels();
            }
            drawConfirm();
        });
    }
    buildOffers();

    // The index here is the switch number, so this order must match ENTER = 0 and BUYIN = 1. The
    // state labels have even numbers: index 0 takes lbl_shouquan2, index 1 takes lbl_shouquan4.
    const char* const knobs[2] = {"btn_slidergetin", "btn_sliderdragin"};
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        Switch& s = switches_[i];
        s.track = widget<eng::ui::Widget>("panel_switch" + n);
        s.knob = widget<eng::ui::Button>(knobs[i]);
        s.bar = widget<eng::ui::LoadingBar>("bar_selectyellow" + n);
        s.label = widget<eng::ui::Text>("lbl_shouquan" + std::to_string(2 * (i + 1)));
        bindSwitch(i);
    }
    // drawSwitch() places both knobs with this one width, so it must be measured before the first
    // drawing; with 0 the knobs would stand half their width past the track's ends.
    if (switches_[ENTER].knob) {
        knobWidth_ = switches_[ENTER].knob->getContentSize().width;
    }
    drawSwitch(ENTER);
    drawSwitch(BUYIN);
    drawRange();
    drawRangeLabels();
    drawOffer();
    drawOfferLabels();
    drawConfirm();
}

void HouseHolderSet::buildOffers() {
    // The layout's seven labels show only with the fixed offers. They are hidden before the check
    // of the row, so they never mix with the configured labels.
    const bool configured = state_->configuredOffers();
    for (int i = 1; i <= 7; ++i) {
        if (const auto label = widget<eng::ui::Text>("lbl_t" + std::to_string(i))) {
            label->setVisible(!configured);
        }
    }
    const auto row = widget<eng::ui::Widget>("panel_jifenpai");
    if (!configured || !row) {
        return;
    }
    const auto from = eng::ui::Widget::seekByName(row, "start_point");
    const auto to = eng::ui::Widget::seekByName(row, "end_point");
    const float x0 = from ? from->getPositionX() : 0.f;
    const float x1 = to ? to->getPositionX() : x0;
    const auto& offers = state_->offers();
    const int span = state_->offerSpan();
    // The span is one less than the number of offers, so the loop reaches them all, and entry i of
    // offerLabels_ belongs to offer i + 1. Four offers between x 0 and 600 stand at 0, 200, 400
    // and 600; a single offer stands at the start, which also avoids a division by zero.
    for (int i = 0; i <= span; ++i) {
        auto label = eng::ui::Text::create(offers[i].label, "", PLAIN_SIZE);
        label->setTextColor(eng::Color4B(PLAIN, 255));
        label->setPosition(span > 0 ? x0 + (x1 - x0) * i / span : x0, OFFER_LABEL_Y);
        row->addChild(label);
        offerLabels_.push_back(label);
    }
}

// ---------------------------------------------------------------------------------------------
// Touches

void HouseHolderSet::bindThumb(const std::shared_ptr<eng::ui::Button>& thumb, const Track& track, ThumbMove move,
                               void (HouseHolderSet::*release)()) {
    if (!thumb) {
        return;
    }
    thumb->setTouchEnabled(true);
    // The layer owns its widgets, so their callbacks never outlive it; the tracks are members.
    const Track* along = &track;
    thumb->addTouchEventListener([this, along, move, release](eng::ui::Widget* w, eng::ui::TouchEventType type) {
        // A track without a length cannot turn a position into a fraction, so the touch is
        // ignored.
        if (along->length() <= 0) {
            return;
        }
        switch (type) {
        case eng::ui::TouchEventType::BEGAN:
            // Both the thumb's place and the finger's are kept, so that the thumb moves by the
            // finger's travel and does not jump under it. A thumb at 0.40 grabbed at 0.43 goes to
            // 0.50 when the finger reaches 0.53.
            dragFrom_ = (w->getPositionX() - along->startX()) / along->length();
            touchFrom_ = along->fractionOf(w->getTouchBeganPosition());
            break;
        case eng::ui::TouchEventType::MOVED:
            (this->*move)(dragFrom_ + along->fractionOf(w->getTouchMovePosition()) - touchFrom_);
            break;
        // A cancelled touch ends like a lifted finger: the value reached so far stays and the
        // thumb settles on it.
        case eng::ui::TouchEventType::ENDED:
        case eng::ui::TouchEventType::CANCELED:
            (this->*release)();
            break;
        }
    });
}

void HouseHolderSet::bindSwitch(int which) {
    Switch& s = switches_[which];
    if (!s.track || !s.knob) {
        return;
    }
    // The side is judged against the track's middle in the parent's space, where the track's own
    // position is given. With the track at x 300, a finger at 290 means off and one at 310 means
    // on. Without a parent the present state is returned, so nothing changes.
    const auto sideOf = [this, which](const eng::Vec2& worldPoint) {
        const Switch& sw = switches_[which];
        const eng::Node* parent = sw.track->getParent();
        const int now = which == ENTER ? state_->enter() : state_->buyin();
        return parent ? (parent->convertToNodeSpace(worldPoint).x < sw.track->getPositionX() ? 0 : 1) : now;
    };
    s.track->setTouchEnabled(true);
    s.track->addClickEventListener([this, which](eng::ui::Widget*) {
        setSwitch(which, 1 - (which == ENTER ? state_->enter() : state_->buyin()));
    });
    s.knob->setTouchEnabled(true);
    s.knob->addTouchEventListener([this, which, sideOf](eng::ui::Widget* knob, eng::ui::TouchEventType type) {
        const int now = which == ENTER ? state_->enter() : state_->buyin();
        switch (type) {
        case eng::ui::TouchEventType::BEGAN:
        case eng::ui::TouchEventType::MOVED: {
            const int side = sideOf(type == eng::ui::TouchEventType::BEGAN ? knob->getTouchBeganPosition()
                                                                           : knob->getTouchMovePosition());
            // The knob does not follow the finger; it flips as soon as the finger crosses the
            // middle, so a lifted finger has nothing left to do.
            if (side != now) {
                setSwitch(which, side);
            }
            break;
        }
        case eng::ui::TouchEventType::CANCELED:
            // This draws the present state again; it does not go back to the side the switch had
            // when the touch began.
            setSwitch(which, now);
            break;
        case eng::ui::TouchEventType::ENDED:
            break;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Changes

void HouseHolderSet::setSwitch(int which, int on) {
    // An index other than the two is dropped here, before drawSwitch() would use it on the array
    // of two switches.
    if (which == ENTER) {
        state_->setEnter(on);
    } else if (which == BUYIN) {
        state_->setBuyin(on);
    } else {
        return;
    }
    drawConfirm();
    drawSwitch(which);
}

// The fraction may lie outside the track or too near the other thumb; the state limits it. The
// thumb is drawn on every step because it moves smoothly, the value labels only when the snapped
// value changes.
void HouseHolderSet::moveLower(double p) {
    if (state_->moveLower(p)) {
        drawRangeLabels();
    }
    drawRange();
    drawConfirm();
}

void HouseHolderSet::moveUpper(double p) {
    if (state_->moveUpper(p)) {
        drawRangeLabels();
    }
    drawRange();
    drawConfirm();
}

void HouseHolderSet::chooseOffer(double p) {
    if (state_->chooseOffer(p)) {
        drawOfferLabels();
    }
    drawOffer();
    drawConfirm();
}

// Releasing moves the thumb to the place of a value already chosen. The value stays the same, so
// neither the labels nor the confirm button need drawing.
void HouseHolderSet::releaseLower() {
    state_->releaseLower();
    drawRange();
}

void HouseHolderSet::releaseUpper() {
    state_->releaseUpper();
    drawRange();
}

void HouseHolderSet::releaseOffer() {
    state_->releaseOffer();
    drawOffer();
}

void HouseHolderSet::updateGameLeftTime(const std::string& text) {
    if (const auto clock = widget<eng::ui::Text>("label_counttime")) {
        clock->setString(text);
    }
}

void HouseHolderSet::confirm() {
    // The state is asked again here, so the request does not depend on the button having been
    // disabled in time.
    if (!state_->canConfirm()) {
        return;
    }
    if (const auto net = GameNetPtr()) {
        NetRequest request;
        request.cmd = CMD::CMD_SETTING_DESK_REQ;
        request.body = state_->request();
        net->send(std::move(request));
    }
    auto& bus = ko::event();
    // The request is already handed over when the layers are asked to go. The first event names
    // this very layer, so nothing after it may use a member; keep it that way when adding steps.
    bus.dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, nlohmann::json{{"name", HouseHolderLayer::houseHolderSet}});
    bus.dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, nlohmann::json{{"name", HouseHolderLayer::houseHolderMain}});
}

// ---------------------------------------------------------------------------------------------
// Drawing

void HouseHolderSet::drawSwitch(int which) {
    const Switch& s = switches_[which];
    const bool on = (which == ENTER ? state_->enter() : state_->buyin()) == 1;
    if (s.label) {
        s.label->setString(GameTxt::text(on ? "householder_open" : "householder_close"));
        s.label->setTextColor(eng::Color4B(on ? SWITCH_ON : SWITCH_OFF, 255));
    }
    if (s.knob && s.track) {
        // The knob sits flush with the end of the track.
        const float width = s.track->getContentSize().width;
        // The track's position is its middle. A track 100 wide at x 200 starts at 150, so a knob
        // 30 wide stands at 165 when off and at 235 when on.
        const float left = s.track->getPositionX() - width / 2;
        s.knob->setPositionX(on ? left + width - knobWidth_ / 2 : left + knobWidth_ / 2);
    }
    if (s.bar) {
        s.bar->setPercent(on ? 100.f : 0.f);
    }
}

void HouseHolderSet::drawRange() {
    // These are the thumbs' fractions, unsnapped during a drag, so the bars move along with the
    // thumbs. Each bar is filled by its thumb's whole fraction: values 3 and 5 at rest give 28.6
    // and 57.1 percent.
    const double lower = state_->lowerFraction(), upper = state_->upperFraction();
    if (lower_) {
        lower_->setPositionX(static_cast<float>(range_.startX() + lower * range_.length()));
    }
    if (upper_) {
        upper_->setPositionX(static_cast<float>(range_.startX() + upper * range_.length()));
    }
    if (green_) {
        green_->setPercent(static_cast<float>(lower * 100));
    }
    if (yellow_) {
        yellow_->setPercent(static_cast<float>(upper * 100));
    }
}

void HouseHolderSet::drawRangeLabels() {
    for (int v = HouseHolderSetState::RANGE_LOW; v <= HouseHolderSetState::RANGE_HIGH; ++v) {
        // Without a range the state still reports 1 and 8, so the check of rangeEnabled() keeps
        // those two labels plain.
        const bool chosen = state_->rangeEnabled() && (v == state_->lower() || v == state_->upper());
        style(range_.panel ? eng::ui::Widget::seekAs<eng::ui::Text>(range_.panel, "lbl_" + std::to_string(v))
                           : nullptr,
              chosen);
    }
}

void HouseHolderSet::drawOffer() {
    const double p = state_->offerFraction();
    if (knob_) {
        knob_->setPositionX(static_cast<float>(time_.startX() + p * time_.length()));
    }
    if (white_) {
        white_->setPercent(static_cast<float>(p * 100));
    }
}

void HouseHolderSet::drawOfferLabels() {
    const int chosen = state_->offer();
    if (state_->configuredOffers()) {
        for (size_t i = 0; i < offerLabels_.size(); ++i) {
            // Offers count from 1 and the vector from 0, hence the step of one.
            style(offerLabels_[i], static_cast<int>(i) + 1 == chosen);
        }
    } else {
        for (int i = 1; i <= 7; ++i) {
            style(widget<eng::ui::Text>("lbl_t" + std::to_string(i)), i == chosen);
        }
    }
    // The price turns to the warning colour only above the gold. With 1,000 gold and a small blind
    // of 2, the second fixed offer costs 500 x 2 = 1,000 and is still affordable; the third costs
    // 2,000 and is not.
    setNumber(spend_, state_->chosen().price, kSpendWidth);
    if (spend_) {
        spend_->setTextColor(eng::Color4B(state_->overGold() ? TOO_DEAR : CHOSEN, 255));
    }
}

void HouseHolderSet::drawConfirm() {
    if (!confirm_) {
        return;
    }
    const bool on = state_->canConfirm();
    confirm_->setEnabled(on);
    confirm_->setColor(on ? ENABLED_TINT : DISABLED_TINT);
}
