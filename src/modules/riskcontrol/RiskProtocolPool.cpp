/*
 * Lets the leader choose how to split the pot and shows that choice to a watch copy. Knob and
 * preset taps pass through select, which stores the share in share_ and redraws; sendSeletedCard
 * then reports it, and propose sends the same share to the opponent. Desk updates return through
 * mirror, which redraws labels but leaves share_ alone. build must compute the pot and rates
 * before the first select, and a refusal brings the buttons back for another try.
 */
#include "modules/riskcontrol/RiskProtocolPool.h"

#include "cache/Desk.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <algorithm>

namespace {

constexpr float kLeaderAmountWidth = 100;
constexpr float kOtherAmountWidth = 65;
constexpr int kAmountFont = 22;

std::string percentText(int64_t v) {
    return std::to_string(v) + "%";
}

} // namespace

std::shared_ptr<RiskPanel> RiskProtocolPool::create(const nlohmann::json& params) {
    auto panel = std::make_shared<RiskProtocolPool>(params);
    panel->build();
    return panel;
}

RiskProtocolPool::RiskProtocolPool(nlohmann::json params)
    : RiskProposalPanel(RiskPanelName::riskPotocolPool, std::move(params)) {}

void RiskProtocolPool::build() {
    // Without a layout there is nothing to fill or wire, so the rest is skipped; create still
    // returns the panel, which can be closed by name.
    if (!loadLayout("risk_ProtocolPoolJson")) {
        return;
    }
    const auto* o = order();
    // Kept optional so that the equal preset can tell an absent share from a share of 0.
    defaultRate_ = o ? o->divide_count : std::nullopt;
    totalPool_ = risk::SplitShare::potAtStake(o ? o->pot_chips_list : std::vector<int64_t>{});
    myRate_ = std::clamp<int64_t>(o ? o->outs_probability.value_or(0) : 0, 0, 100);
    // The look.
    if (isWatchCopy()) {
        // A tipscontent that is missing or not a string falls back to the stock waiting text,
        // which avoids the exception get would throw on a wrong type.
        const auto& tips = params().contains("tipscontent") && params()["tipscontent"].is_string()
                               ? params()["tipscontent"].get<std::string>()
                               : GameTxt::text("risk_waitingprotocolpool2");
        copyLook("lbl_wait", tips, {"btn_baoben", "btn_dengli"});
    } else {
        if (const auto wait = widget<eng::ui::Widget>("lbl_wait")) {
            wait->setVisible(false);
        }
        leaderLook();
    }
    // The data.
    fillPot();
    fillHeader();
    fillOuts();
    fillHands(GameTxt::text("risk_protocoltxt"));
    fillBoard();
    if (const auto knob = widget<eng::ui::Widget>("btn_slider")) {
        // A pot of 0 leaves nothing to divide, so the knob is locked for the leader too.
        knob->setTouchEnabled(!isWatchCopy() && totalPool_ > 0);
    }
    // Dividing by 100.0 keeps the fraction, so 70 becomes 0.7. This comes after the pot is known,
    // as the amounts depend on it, and it sends nothing: opening the panel is not a choice.
    select(risk::SplitShare::ofFraction(defaultRate_.value_or(0) / 100.0, totalPool_), false);
    initCountdown();
    // The touches.
    if (!isWatchCopy()) {
        wireButtons();
    }
    if (isClick()) {
        // The tips panel is requested before this one asks to close, because closing can release
        // the panel that owns this callback.
        wireBackground([this] {
            RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 1}, {"lbltype", "protocol"}});
            closeSelf();
        });
    }
    // Comes last so that a choice already stored in the desk model replaces the default share
    // drawn above.
    mirror(true);
}

void RiskProtocolPool::wireButtons() {
    wireWays();
    // Labels follow the knob while it is dragged, but the request waits for the release, so one
    // drag does not send a request per movement.
    wireKnob([this](double fraction, bool released) {
        select(risk::SplitShare::ofFraction(fraction, totalPool_), false);
        if (released) {
            sendSeletedCard();
        }
    });
    // The percentage is passed as a function, so the member is read at the tap and an absent
    // default stays absent.
    const auto preset = [this](const char* name, std::function<std::optional<int64_t>()> percent) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->addClickEventListener([this, percent = std::move(percent)](eng::ui::Widget*) {
                // The amounts keep their old text here; they change when the desk's choice comes
                // back and mirror writes its pot_gold.
                select(risk::SplitShare::ofPercent(percent(), totalPool_), true);
                sendSeletedCard();
            });
        }
    };
    preset("btn_baoben", [this] { return std::optional<int64_t>(myRate_); });
    preset("btn_dengli", [this] { return defaultRate_; });
    if (const auto sure = widget<eng::ui::Widget>("btn_goumaibaoxian")) {
        sure->addClickEventListener([this](eng::ui::Widget*) { propose(); });
    }
}

void RiskProtocolPool::select(const risk::SplitShare& share, bool keepAmounts) {
    // Stored before any drawing, since both requests read the share from here and not from the
    // labels.
    share_ = share;
    if (const auto mine = widget<eng::ui::Text>("lbl_myrate")) {
        mine->setString(percentText(share.share));
    }
    if (const auto other = widget<eng::ui::Text>("lbl_otherrate")) {
        other->setString(percentText(100 - share.share));
    }
    if (!keepAmounts) {
        setAmount(widget<eng::ui::Text>("lbl_toubao2"), share.leader, kLeaderAmountWidth, kAmountFont);
        setAmount(widget<eng::ui::Text>("lbl_peifu2"), share.other, kOtherAmountWidth, kAmountFont);
    }
    placeKnob(risk::SplitShare::trackFraction(share.share));
}

void RiskProtocolPool::sendSeletedCard() const {
    // Guards the live report, so a watch copy or a viewer who does not lead cannot change the
    // split.
    if (isWatchCopy() || !viewerLeads()) {
        return;
    }
    send(CMD::CMD_USER_INSURANCE_ACTION_REQ,
         {{"bought", 0}, {"order_id", orderId()}, {"divide_count", share_.share}});
}

void RiskProtocolPool::propose() {
    if (const auto wait = widget<eng::ui::Text>("lbl_wait")) {
        wait->setString(GameTxt::text("risk_waitingprotocolpool1"));
        wait->setVisible(true);
    }
    // Hidden before the request is sent, so a second tap cannot propose again while the opponent
    // decides; handlerAfterRefuse shows them again.
    showLeaderButtons(false);
    send(CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ, {{"multicard_count", 0},
                                                 {"type", static_cast<int>(FENCHI)},
                                                 {"divide_count", share_.share},
                                                 {"order_id", orderId()}});
}

void RiskProtocolPool::showInsuranceAction() {
    mirror(false);
}

void RiskProtocolPool::mirror(bool opening) {
    const auto& choice = deskModel().insuranceActionInfo;
    if (!choice) {
        return;
    }
    // A choice without a uin counts as someone else's, so its share is drawn.
    const bool mine = choice->uin && choice->uin == Desk::myUin();
    // On opening, the viewer's own stored choice is skipped: drawing its amounts beside the
    // default share would make the labels disagree with share_.
    if (mine && opening) {
        return;
    }
    // The viewer's own share and knob were already drawn by select; setting them again from a late
    // update could pull the knob back during a new drag.
    if (!mine) {
        const int shown = risk::SplitShare::shown(choice->divide_count);
        if (const auto rate = widget<eng::ui::Text>("lbl_myrate")) {
            rate->setString(percentText(shown));
        }
        if (const auto rest = widget<eng::ui::Text>("lbl_otherrate")) {
            rest->setString(percentText(100 - shown));
        }
        placeKnob(risk::SplitShare::trackFraction(shown));
    }
    const auto& gold = choice->pot_gold;
    // The first entry is the leader's; later ones share one label, so the last stays. An empty
    // list leaves both amounts as they were.
    for (std::size_t i = 0; i < gold.size(); ++i) {
        if (i == 0) {
            setAmount(widget<eng::ui::Text>("lbl_toubao2"), gold[i], kLeaderAmountWidth, kAmountFont);
        } else {
            setAmount(widget<eng::ui::Text>("lbl_peifu2"), gold[i], kOtherAmountWidth, kAmountFont);
        }
    }
}

void RiskProtocolPool::handlerAfterRefuse() {
    toast(GameTxt::text("risk_refuseprotocoltxt"));
    if (const auto wait = widget<eng::ui::Widget>("lbl_wait")) {
        wait->setVisible(false);
    }
    // share_ is untouched by the refusal, so proposing again without moving the knob sends the
    // same split.
    showLeaderButtons(true);
}
