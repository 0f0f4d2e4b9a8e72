// GameMyBtn: the action bar and its buttons.
#include "modules/game/components/button/GameMyBtn.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameView.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/button/BetButton.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/MySelfUser.h"
#include "net/Net.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace table {

namespace {

// The order is the slot numbering: button(slot) reads entry slot - 1, so moving a name here gives
// its node to another slot.
constexpr std::array<const char*, GameMyBtn::SLOTS> kSlotNodes = {
    "btn_child_1", "btn_child_2", "btn_child_3", "btn_fold", "btn_fll", "btn_add", "btn_look", "btn_sure"};

void toast(const std::string& text) {
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", text}});
}

// Without a configuration, or without a text for the code, the bare number is shown.
std::string errorText(int ret) {
    const auto& config = Cache::instance().Config;
    const auto text = config ? config->getErrorMsg(ret) : std::nullopt;
    return text.value_or(std::to_string(ret));
}

} // namespace

GameMyBtn::GameMyBtn(std::shared_ptr<eng::Node> node, std::weak_ptr<GameView> parent)
    : node_(std::move(node)), parent_(std::move(parent)) {
    if (!node_) {
        logw("the action bar has no layout node", TAG);
        return;
    }
    panChild = seek("pan_child");
    for (std::size_t i = 0; i < kSlotNodes.size(); ++i) {
        // A node the layout lacks leaves its slot null, so code that uses a button checks for it
        // first.
        if (auto n = seek(kSlotNodes[i])) {
            _myTurnsButtons[i] = std::make_shared<BetButton>(n);
        }
    }
    for (int slot : {QUICK_1, QUICK_2, QUICK_3, CALL, CHECK}) {
        if (auto b = button(slot)) {
            b->_index = slot;
        }
    }
    if (auto pot = button(QUICK_3)) {
        pot->updateWithTextRes(GameRes::path(BetButton::setImageKey(ActionBarAmounts::SET_POT, true)),
                               ActionBarAmounts::SET_POT);
    }
    wireButtons();
    wireSlider();
    // Comes last because it works on the buttons found above; the bar starts hidden with no turn
    // open.
    hideMyTurnsBt();
}

GameMyBtn::~GameMyBtn() {
    *alive_ = false;
}

std::shared_ptr<eng::Node> GameMyBtn::seek(const std::string& name) const {
    return node_ ? eng::ui::Widget::seekByName(node_, name) : nullptr;
}

// Slots count from 1; a number outside 1 to SLOTS gives null instead of reading past the array.
std::shared_ptr<BetButton> GameMyBtn::button(int slot) const {
    return slot >= 1 && slot <= SLOTS ? _myTurnsButtons[static_cast<std::size_t>(slot - 1)] : nullptr;
}

// A view that has been cleaned up counts as gone even while something still holds it.
std::shared_ptr<GameView> GameMyBtn::view() const {
    auto v = parent_.lock();
    return v && !v->isCleanedUp() ? v : nullptr;
}

// Button handlers ask this at release time, so a press that arrives after the turn has ended, or
// without a view, sends nothing.
bool GameMyBtn::operating() const {
    const auto v = view();
    return v && v->hand.isMyselfOperator;
}

void GameMyBtn::wireButtons() {
    for (int slot : {QUICK_1, QUICK_2, QUICK_3}) {
        if (auto b = button(slot)) {
            b->setCallEnded([this, slot](const auto&, const auto&) {
                if (!operating()) {
                    return;
                }
                const auto v = view();
                const auto own = v->getUserWidgetByUin(Desk::myUin());
                // The button's number and the own seat's bet are both read at release, not when
                // the handler is set, so the request follows the latest values; a missing seat
                // counts as a bet of 0.
                sendFollow(
                    ActionBarAmounts::difference(button(slot)->getNumber(), own ? own->getBetNumber() : 0));
            });
        }
    }
    if (auto b = button(CALL)) {
        b->setCallEnded([this](const auto&, const auto&) {
            if (operating()) {
                // Sends the amount stored by the last updateMyTurnsButton, not one parsed from the
                // label.
                sendFollow(amounts_.callAmount);
            }
        });
    }
    if (auto b = button(CHECK)) {
        b->setCallEnded([this](const auto&, const auto&) {
            if (operating()) {
                sendFollow(0);
            }
        });
    }
    if (auto b = button(CONFIRM)) {
        b->setCallEnded([this](const auto&, const auto&) {
            if (operating()) {
                // Unlike the quick raises, this measures against the round chips delivered with
                // the turn, not the seat widget's bet.
                sendFollow(ActionBarAmounts::difference(_getBetNum(), roundChipNum));
            }
        });
    }
    if (auto b = button(FOLD)) {
        b->setCallEnded([this](const auto&, const auto&) { pressFold(); });
    }
}

// Closes the bar before the request goes out. That also removes the countdown, whose end call
// would otherwise repeat on each frame. The `timeout` key is present only when the time ran out.
void GameMyBtn::sendFollow(int64_t chips, bool timeout) {
    hideMyTurnsBt();
    ko::event().dispatchEvent(ET::GAME_HIDE_MY_TURNS_BNT);
    nlohmann::json payload = {{"chips", chips}};
    if (timeout) {
        payload["timeout"] = 1;
    }
    ko::event().dispatchEvent(ET::NET_FOLLOW_REQ, payload);
}

void GameMyBtn::sendGiveUp(bool timeout) {
    hideMyTurnsBt();
    ko::event().dispatchEvent(ET::GAME_HIDE_MY_TURNS_BNT);
    if (timeout) {
        ko::event().dispatchEvent(ET::NET_GIVEUP_REQ, nlohmann::json{{"timeout", 1}});
    } else {
        ko::event().dispatchEvent(ET::NET_GIVEUP_REQ);
    }
}

// A fold that could have been a free check is held back once. With minBetNum 0, the confirm flag 1
// and no tip shown yet, the press only shows the tip; when the tip flag is already set, the press
// folds and clears it. With minBetNum 50 the first press folds at once.
void GameMyBtn::pressFold() {
    const auto v = view();
    if (!v || !v->hand.isMyselfOperator) {
        return;
    }
    const Desk& desk = deskModel();
    const bool warn = !v->hand.isTip && desk.confirm_fold_flag.value_or(0) == 1 && minBetNum <= 0;
    if (!warn) {
        v->setIsTip(false);
        sendGiveUp();
        return;
    }
    v->setIsTip(true);
    if (const auto net = GameNetPtr()) {
        NetRequest request;
        request.cmd = CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ;
        request.body = nlohmann::json::object();
        // Captures the weak view rather than the bar, so a reply that arrives after the table is
        // gone finds no host and changes nothing.
        request.callback = [parent = parent_](const NetResponse& rsp) {
            if (rsp.ret != 0) {
                toast(errorText(rsp.ret));
                return;
            }
            const auto table = parent.lock();
            const auto host = table && !table->isCleanedUp() ? table->host() : nullptr;
            if (host && rsp.hasModel()) {
                // A reply without the field leaves the stored flag as it was.
                if (const auto flag = rsp.model.getInt("confirm_fold_flag")) {
                    host->setConfirmFoldFlag(*flag);
                }
            }
        };
        net->send(std::move(request));
    }
    toast(GameTxt::text("tip_give_up_card"));
}

// Opens the own turn. It first resets the bar to its plain form, with the raise button shown and
// the slider panel hidden, then stores the turn's values, has ActionBarAmounts::compute derive the
// amounts, and applies them to the buttons. The press handlers and the countdown's end read these
// stored values later, so they must be set before the countdown starts.
void GameMyBtn::updateMyTurnsButton(int64_t min_bet, int64_t max_bet, int64_t dft_improve_bet,
                                    const DeskUser* own, const MyTurnValues& turn) {
    const auto v = view();
    hideAddMoneyView();
    if (node_) {
        node_->setVisible(true);
    }
    if (auto raise = button(RAISE)) {
        raise->node()->setVisible(true);
    }
    if (auto sure = button(CONFIRM)) {
        sure->node()->setVisible(false);
    }
    if (panAdd) {
        panAdd->setVisible(false);
    }
    if (panChild) {
        panChild->setVisible(true);
    }
    if (v) {
        if (v->game_info_panel) {
            v->game_info_panel->setVisible(false);
        }
        v->setMyselfOperator(true);
        v->updateCallTimeStatus();
    }

    minBetNum = min_bet;
    maxBetNum = max_bet;
    dftBetNum = dft_improve_bet;
    roundChipNum = turn.roundchip;
    // Absent when there is no own player, which stays distinct from a stack of 0; the calculation
    // below takes both as 0.
    ownStack_ = own ? std::optional<int64_t>(own->chips.value_or(0)) : std::nullopt;

    ActionBarAmounts::Input in;
    in.m = min_bet;
    in.maxBet = max_bet;
    in.dft = dft_improve_bet;
    in.R = turn.roundchip;
    const Desk& desk = deskModel();
    in.P = desk.total_chips.value_or(0);
    if (Cache::instance().Config) {
        const auto& rooms = Cache::instance().Config->_roomList;
        const auto room = rooms.find(desk.roomid.value_or(0));
        in.bb = room != rooms.end() ? room->second.big_blind.value_or(0) : 0;
    }
    in.S = ownStack_.value_or(0);
    if (v) {
        const auto seat = v->getUserWidgetByUin(Desk::myUin());
        in.B = seat ? seat->getBetNumber() : 0;
        in.boardDealt = v->getDeskCardNum() > 1;
    }
    amounts_ = ActionBarAmounts::compute(in);

    for (int slot : {QUICK_1, QUICK_2, QUICK_3}) {
        auto b = button(slot);
        if (!b) {
            continue;
        }
        const auto i = static_cast<std::size_t>(slot - 1);
        b->updateWithTextRes("", amounts_.sets[i]);
        // When the amounts were not refreshed the buttons keep their earlier numbers, but their
        // enabled state is still updated.
        if (amounts_.quickRefreshed) {
            b->updateWithNumber(amounts_.quick[i]);
        }
        b->setBtnEnabled(amounts_.quickEnabled[i], true);
    }
    if (auto fold = button(FOLD)) {
        fold->setBtnEnabled(true);
    }
    if (auto raise = button(RAISE)) {
        raise->setBtnEnabled(amounts_.raiseEnabled);
    }
    if (auto call = button(CALL)) {
        // Call and check are never shown together: one flag shows the first and hides the second.
        call->node()->setVisible(amounts_.showCall);
        call->setBtnEnabled(true);
        call->updateWithNumber(amounts_.callAmount, amounts_.allInMode);
    }
    if (auto check = button(CHECK)) {
        check->node()->setVisible(!amounts_.showCall);
        check->setBtnEnabled(true);
        check->updateWithNumber(0);
    }

    startCountDown(turn);
    if (v && v->myself) {
        v->myself->moveChipToPosition(2);
    }
    caculateIsShowDamping();
}

// The countdown runs on the fold button, so without that button there is none.
void GameMyBtn::startCountDown(const MyTurnValues& turn) {
    auto fold = button(FOLD);
    if (!fold) {
        return;
    }
    double full = turn.totalTime;
    // Written as a negation so that a NaN total also takes the default. With a desk default of 20
    // and 5 seconds already gone, full is 17 and left is 12.
    if (!(full > 0)) {
        const Desk& desk = deskModel();
        full = static_cast<double>(desk.defaultTime.value_or(DEFAULT_OP_TIME) - 3);
    }
    const double left = full - turn.time;
    // A ring still running means the last turn's display was not undone, so chips and cards are
    // put back before pushUpMyself runs again.
    if (fold->removeCountDown()) {
        if (const auto v = view(); v && v->myself) {
            if (v->myself->myChipHeap) {
                v->myself->myChipHeap->pullDownMyself();
            }
            v->myself->setCardMovedEnabled(false);
        }
    }
    if (const auto v = view()) {
        v->pushUpMyself();
    }
    fold->addCountDown({full, left, [this] { onCountDownEnd(); }});
}

// Runs again on each frame until the ring is removed. Both sends remove it through hideMyTurnsBt;
// the early return leaves it in place, so the flag is tested again on the next frame.
void GameMyBtn::onCountDownEnd() {
    const auto v = view();
    if (v) {
        v->updateCallTimeStatus();
        if (v->hand.timeOrGiveUp) {
            return;
        }
    }
    // With nothing to pay the player checks instead of folding; a minimum of 50 folds.
    if (minBetNum <= 0) {
        sendFollow(0, true);
    } else {
        sendGiveUp(true);
    }
}

// Closes the own turn and may be called repeatedly: the chips are pulled down and card moving is
// switched off only if a countdown was really running, while the other steps just set the same
// state again.
void GameMyBtn::hideMyTurnsBt() {
    const auto v = view();
    if (node_) {
        node_->setVisible(false);
    }
    // Puts raise and confirm back to their starting form, so a turn that ended with confirm
    // showing does not carry it into the next.
    if (auto raise = button(RAISE)) {
        raise->node()->setVisible(true);
    }
    if (auto sure = button(CONFIRM)) {
        sure->node()->setVisible(false);
    }
    if (v && v->game_info_panel) {
        v->game_info_panel->setVisible(true);
    }
    if (v) {
        v->setMyselfOperator(false);
    }
    const auto fold = button(FOLD);
    const bool wasRunning = fold && fold->removeCountDown();
    if (v && v->myself) {
        if (wasRunning) {
            if (v->myself->myChipHeap) {
                v->myself->myChipHeap->pullDownMyself();
            }
            v->myself->setCardMovedEnabled(false);
        }
        v->myself->moveChipToPosition(1);
    }
    if (v) {
        v->setOperableCurrentRound(0);
        v->updateCallTimeStatus();
    }
}

int GameMyBtn::getRemainTime() const {
    const auto fold = button(FOLD);
    return fold ? fold->getRemainTime() : 0;
}

std::optional<double> GameMyBtn::turnTimeGone() const {
    const auto fold = button(FOLD);
    return fold ? fold->countDownGone() : std::nullopt;
}

void GameMyBtn::resetRemainTime(double seconds) {
    if (auto fold = button(FOLD)) {
        fold->resetRemainTime(seconds);
    }
}

// Only hides the node; the countdown and the operator state go on, unlike with hideMyTurnsBt.
void GameMyBtn::hide() {
    if (node_) {
        node_->setVisible(false);
    }
}

std::string GameMyBtn::getRateByBetNum(std::optional<int64_t> amount) const {
    const Desk& desk = deskModel();
    const int64_t pot = desk.total_chips.value_or(0);
    // Tested before the amount, so an empty pot gives this plain text even when no amount is
    // passed, and the division below never sees 0.
    if (pot <= 0) {
        return "<1/2";
    }
    if (!amount) {
        return {};
    }
    const double q = static_cast<double>(*amount) / static_cast<double>(pot);
    std::string prefix, number;
    if (q < 0.5) {
        prefix = "<";
        number = "1/2";
    } else if (q == 0.5) {
        number = "1/2";
    } else if (q > 8) {
        // Compared before taking a whole number: a ratio of the largest amounts does not fit one.
        prefix = ">";
        number = "8";
    } else {
        // Rounds up to a whole number of pots and marks an inexact ratio with "<". With a pot of
        // 100, an amount of 120 gives "<" and 2, 200 gives a plain 2, and 60 gives "<" and 1.
        const auto k = static_cast<int64_t>(std::ceil(q));
        prefix = q < static_cast<double>(k) ? "<" : "";
        number = std::to_string(k);
    }
    return GameTxt::format("rate_pot", {prefix, number});
}

} // namespace table
