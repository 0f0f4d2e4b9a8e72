// GameView: the dealer and blind markers, the time-bank button, the insurance notices and the claim
// payouts.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/Dealer.h"
#include "modules/game/components/button/CallTime.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/user/User.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <tuple>

namespace {

// The point beside a seat by the seat point it uses, as factors of the seat's size.
eng::Vec2 markerOffset(int hashIndex) {
    // Factors are measured from the seat's position: for a seat at x 200 and 100 wide, case 1
    // gives x 330 and case 5 gives x 190. Positive x factors here all exceed 0.5, which
    // getDOrSOrBWidgetPosBySeatId uses to tell the right side from the left.
    switch (hashIndex) {
    case 1:
        return {1.3f, 0.7f};
    case 2:
    case 3:
    case 4:
        return {1.05f, 0.4f};
    case 5:
        return {-0.1f, 0.3f};
    case 6:
        return {1.1f, 0.3f};
    default:
        return {-0.05f, 0.4f};
    }
}

// Order counts: the same claims in another sequence are a different list.
bool sameClaims(const std::vector<DeskClaim>& a, const std::vector<DeskClaim>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // These fields decide whether a claim is new to showCoinActions. A field left out of the
        // tuple can change without the claim being paid again.
        const auto key = [](const DeskClaim& c) {
            return std::tie(c.uin, c.claim_gold, c.order_id, c.deduct_gold, c.insurance_round, c.pot_chips);
        };
        if (key(a[i]) != key(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The dealer and blind markers

void GameView::initDAndSAndBWidget() {
    const eng::Vec2 centre{winSize.width / 2, winSize.height / 2};
    smallBlindWidget = eng::Sprite::create(GameRes::path("game_small_blind_icon"));
    bigBlindWidget = eng::Sprite::create(GameRes::path("game_big_blind_icon"));
    dealer = Dealer::create();
    // The casts give the three markers one common type, which the braced list needs. They start
    // hidden at the centre of the window until a seat position is known.
    for (const std::shared_ptr<eng::Node>& marker :
         {std::static_pointer_cast<eng::Node>(smallBlindWidget),
          std::static_pointer_cast<eng::Node>(bigBlindWidget), std::static_pointer_cast<eng::Node>(dealer)}) {
        marker->setPosition(centre);
        marker->setVisible(false);
        addChild(marker, DEALER_Z);
    }
    // -1 stands for no earlier dealer seat.
    oldDealerIndex = -1;
}

std::optional<GameView::MarkerPoint>
GameView::getDOrSOrBWidgetPosBySeatId(std::optional<int64_t> seatid) const {
    const int index = getUserIndex(seatid);
    const auto it = _rightUsers.find(index);
    // A seat id that maps to no seat widget gives nothing, and the blind markers then keep their
    // last position.
    if (it == _rightUsers.end() || !it->second) {
        return std::nullopt;
    }
    const auto& seat = *it->second;
    const eng::Vec2 factor = markerOffset(seat.hashIndex);
    const auto& size = seat.getContentSize();
    // The last value is the side of the seat on which the marker lies: 1 for the right, -1 for the
    // left.
    return MarkerPoint{
        {seat.getPositionX() + factor.x * size.width, seat.getPositionY() + factor.y * size.height},
        seat.index,
        factor.x > 0.5f ? 1.f : -1.f};
}

void GameView::updateAndVisibleSAndBWidget(bool visible, bool keepVisibility) {
    const Desk& desk = deskModel();
    if (!smallBlindWidget || !bigBlindWidget) {
        return;
    }
    // With keepVisibility the `visible` argument is ignored and the markers are only moved.
    // Otherwise an absent or zero must_straddle hides them whatever the caller asked for, and
    // hidden markers are not repositioned.
    if (!keepVisibility) {
        if (desk.must_straddle.value_or(0) == 0) {
            visible = false;
        }
        smallBlindWidget->setVisible(visible);
        bigBlindWidget->setVisible(visible);
        if (!visible) {
            return;
        }
    }
    if (const auto small = getDOrSOrBWidgetPosBySeatId(desk.sb_seatid)) {
        smallBlindWidget->setPosition(small->pos);
    }
    if (const auto big = getDOrSOrBWidgetPosBySeatId(desk.bb_seatid)) {
        bigBlindWidget->setPosition(big->pos);
    }
}

// ---------------------------------------------------------------------------------------------
// The time-bank button

void GameView::initCallTime() {
    const auto panel = seek("pan_calltime");
    // The button is built again only when there is none or its node is gone or cleaned up, so a
    // repeated call keeps a live one and just refreshes it.
    if (!_CallTime || !_CallTime->node() || _CallTime->node()->isCleanedUp()) {
        _CallTime = std::make_shared<CallTime>(panel);
    }
    setCallTimeVisible();
}

void GameView::setCallTimeVisible() {
    if (!_CallTime) {
        return;
    }
    const Desk& desk = deskModel();
    bool show = false;
    // A player who is not in the desk's list gives null here, which counts as not seated and hides
    // the button.
    const DeskUser* own = desk.getUserByUin(Desk::myUin());
    const bool seated = own && own->status.value_or(0) >= UserStatus::USER_STATE_READY;
    // Both conditions are needed: three uses hide the button only while call_time_using is 1, and
    // with call_time_using 0 the count does not matter.
    const bool usedUp =
        desk.play_info.call_time_using.value_or(0) == 1 && desk.play_info.call_time_count.value_or(0) >= 3;
    // The button shows only to a seated player, on a desk that offers the time bank, during his
    // own turn and with uses left.
    show = seated && desk.is_call_time.value_or(0) >= 1 && hand.isMyselfOperator && !usedUp;
    _CallTime->setVisible(show);
    _CallTime->updateCallTimeCost();
}

void GameView::updateCallTimeStatus() {
    if (_CallTime) {
        setCallTimeVisible();
    }
}

void GameView::updateCallTimeWithUsed(int64_t uin, int64_t secondsLeft, int64_t uses) {
    // A negative remainder would be meaningless to the timers, so it becomes 0.
    const int64_t left = std::max<int64_t>(0, secondsLeft);
    if (uin == Desk::myUin()) {
        if (const auto h = host()) {
            // The new count goes into the model first, because setCallTimeVisible later decides
            // from the model and not from `uses`.
            h->setMyCallTimeCount(uses);
        }
        if (_CallTime) {
            // This only hides: with fewer than three uses the visibility stays as it was, and the
            // button just becomes touchable again.
            if (uses >= 3) {
                _CallTime->setVisible(false);
            }
            _CallTime->updateCallTimeCost();
            _CallTime->setBtnCanTouch(true);
        }
        if (m_panBtnBet) {
            m_panBtnBet->resetRemainTime(static_cast<double>(left));
        }
    }
    // From here on the update applies to whichever player used the time bank; his seat's timer
    // restarts, if he has a seat widget.
    hand.timeOrGiveUp = false;
    if (const auto seat = getUserWidgetByUin(uin)) {
        seat->resetRemainTime(static_cast<double>(left));
    }
}

int GameView::getOperatorRemainTime() const {
    // Without the bet panel there is no timer to read, and the answer is 0.
    return m_panBtnBet ? m_panBtnBet->getRemainTime() : 0;
}

// ---------------------------------------------------------------------------------------------
// Insurance notices and claim payouts

void GameView::notifyInsurance() {
    RiskEvents::removeLayer();
    const Desk& desk = deskModel();
    // Missing insurance information counts as not bought and leads to the toast.
    if (desk.buyInsuranceInfo && desk.buyInsuranceInfo->bought.value_or(0) == 1) {
        RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 2}});
    } else {
        ko::event().dispatchEvent(ET::GLOBAL_TOAST,
                                  nlohmann::json{{"txt", GameTxt::text("risk_userchosefapai")}});
    }
}

// Returns the seconds until the last payout starts, or 0 when nothing is shown. The step is copied
// because its time is moved on before it is handed to RunCb.
double GameView::showCoinActions(const ChainStep& step) {
    ChainStep next = step;
    if (next.noanimation) {
        RunCb(next);
        return 0;
    }
    RiskEvents::removeLayer();
    const Desk& desk = deskModel();
    // A copy, so the loop keeps its list even if the model's changes while the notices open.
    const std::vector<DeskClaim> claims = desk.claim_list;
    if (claims.empty()) {
        RunCb(next);
        return 0;
    }
    // The claims push shows them 1 s after it comes and the settlement asks again: each list of
    // claims is paid once; the second ask opens the notices again (the last one stays up) and keeps
    // the timing.
    const bool paid = sameClaims(claims, shownClaims_);
    // Stored only after the comparison; the other way round each list would look paid already.
    shownClaims_ = claims;
    double last = 0;
    for (std::size_t i = 0; i < claims.size(); ++i) {
        const DeskClaim& claim = claims[i];
        // Payouts start 2 s apart from 1 s on: three claims start at 1, 3 and 5 s, and the
        // function returns 5.
        last = static_cast<double>(i) * 2 + 1;
        RiskEvents::removeLayer();
        RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 3},
                                                        {"gold", claim.claim_gold.value_or(0)},
                                                        {"insurancetype", claim.insurance_round.value_or(0)},
                                                        {"deductgold", claim.deduct_gold.value_or(0)},
                                                        {"potchips", claim.pot_chips.value_or(0)}});
        if (paid) {
            continue;
        }
        const auto uin = claim.uin;
        const int64_t gold = claim.claim_gold.value_or(0);
        // The seat is looked up when the delay ends, not now, since the player may have left by
        // then. A claim without a positive amount flies no chips.
        delayRun(last, [this, uin, gold] {
            if (const auto seat = getUserWidgetByUin(uin); seat && gold > 0) {
                flyChipsAfterWinInsurance(seat, gold);
            }
        });
    }
    // RunCb is called at once, and the wait travels in the step: a time of 2 with three claims
    // becomes 7.
    next.time += last;
    if (next.cb) {
        RunCb(next);
    }
    return last;
}

void GameView::flyChipsAfterWinInsurance(const std::shared_ptr<User>& seat, int64_t amount) {
    if (!seat) {
        return;
    }
    MusicPlayer::get().playMyEffect("CHIP_TO_PLAYRE");
    auto stack = table::Chip::create({false, false, 2});
    // The start point is given for a 750 by 1334 layout and scaled to the window: at a width of
    // 1500 the x is 1070.
    stack->setPosition(535 * winSize.width / 750, 455 * winSize.height / 1334);
    // The stack itself stays hidden; it serves to split the amount into chips and to give their
    // starting point.
    stack->setVisible(false);
    addChild(stack, CLAIM_CHIPS_Z);
    const auto heap = stack->getHeapTable(amount);
    const eng::Vec2 from = stack->getTopCenterPosition();
    const eng::Vec2 to = seat->getCenPos();
    // Weak pointers, because the seat or the stack may be gone before the chips land.
    const std::weak_ptr<User> weakSeat = seat;
    const std::weak_ptr<table::Chip> weakStack = stack;
    // The stack is otherwise removed by the last chip's callback, so with no chips it has to go
    // here.
    if (heap.chips.empty()) {
        stack->removeFromParent();
        return;
    }
    // Counting from 1 spaces the departures by 0.06 s: of five chips the last leaves after 0.3 s
    // and lands at 0.5 s. Show comes before the delay, so the waiting chips are visible at the
    // start point.
    for (std::size_t k = 1; k <= heap.chips.size(); ++k) {
        const auto& chip = heap.chips[k - 1].sprite;
        chip->setPosition(from);
        chip->setVisible(false);
        addChild(chip, CLAIM_CHIPS_Z);
        const bool lastChip = k == heap.chips.size();
        chip->runAction(eng::Sequence::create(
            eng::Show::create(), eng::DelayTime::create(0.06f * static_cast<float>(k)),
            eng::MoveTo::create(0.2f, to), eng::CallFunc::create([weakSeat, weakStack, amount, lastChip] {
                // Only the last chip to land celebrates the win and removes the stack, so both
                // happen once; each chip then removes itself.
                if (!lastChip) {
                    return;
                }
                if (const auto s = weakSeat.lock()) {
                    s->showVictoryPartical(amount);
                    s->showWinWord(amount);
                }
                if (const auto st = weakStack.lock()) {
                    st->removeFromParent();
                }
            }),
            eng::RemoveSelf::create()));
    }
}
