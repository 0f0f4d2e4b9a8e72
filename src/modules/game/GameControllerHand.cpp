// A hand once it is dealt: community cards, bets, folds, players leaving, the result, shown hands,
// the turn (the action bar or the pre-selected action), the in-game menu's exit and stand, and the
// end-of-hand boards.
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/GlobalInfo.h"
#include "common/Util.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/user/MySelfUser.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/CardValue.h"
#include "res/config/GameStatus.h"

using table::Card;
using table::MyTurnValues;
using Seat = table::User;

namespace {

// Yields 0 for a payload that is not an object, a missing key or a value that is not numeric, so a
// caller cannot tell absent from zero. Use integer() where that difference matters.
double number(const nlohmann::json& table, const char* key) {
    if (!table.is_object()) {
        return 0;
    }
    const auto it = table.find(key);
    return it != table.end() && it->is_number() ? it->get<double>() : 0;
}

// Keeps absent apart from zero: a missing key, a string such as "5" or a payload that is not an
// object gives nullopt, and callers then leave the field out or stop.
std::optional<int64_t> integer(const nlohmann::json& table, const char* key) {
    if (!table.is_object()) {
        return std::nullopt;
    }
    const auto it = table.find(key);
    if (it == table.end() || !it->is_number()) {
        return std::nullopt;
    }
    // A fractional value is cut toward zero: 2.9 becomes 2.
    return it->is_number_integer() ? it->get<int64_t>() : static_cast<int64_t>(it->get<double>());
}

// An empty string counts as blank too, since the search finds no character and returns npos.
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Without a reason the host gets the normal one. The poker_id key is added only when an id is
// passed, so the host must accept a notice without it.
void notifyExit(std::optional<int64_t> reason, std::optional<int64_t> pokerId = std::nullopt) {
    const auto& platform = ko::get().platform;
    if (!platform) {
        return;
    }
    nlohmann::json notice = {{"reason", reason.value_or(EXIT_REASON::USER_EXIT_REASON_NORMAL)}};
    if (pokerId) {
        notice["poker_id"] = *pokerId;
    }
    platform->notifyOxaExit(notice);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Community cards

void GameController::processOpenSharedCardsEvt(const NetResponse& rsp) {
    const auto v = gameView();
    Desk& d = desk();
    // Outside a running hand the push is dropped before the desk model is touched. A missing
    // status is read as 0.
    if (!v || !rsp.hasModel() || d.status.value_or(0) != GameStatus::GAME_STATE_INGAME) {
        return;
    }
    v->hideForcusLight();
    // The desk model takes the new board, play info and pots before judge() is asked. When judge()
    // returns false these writes stay and the turn buttons are already hidden; only the card
    // formation and the dealing below are skipped.
    d.updateByShareCards(rsp.model);
    d.updatePlayInfo(rsp.model);
    d.updateTotalChipsDetails(rsp.model);
    v->hideMyTurnsBt();
    v->hideOtherTurnsButton();
    v->hideAddMoneyView();
    if (!judge(CMD::OPEN_SHARE_CARDS_EVT, rsp)) {
        return;
    }
    v->resetSomeVariable();
    d.updateCardsFormation(rsp.model);
    const bool reversed = d.reverse_show_cards_order.value_or(0) == 1;
    // In reversed order the players' hands travel in the same push and are shown before the board
    // is dealt.
    if (reversed) {
        std::vector<DeskUser> hands;
        for (int i = 0; i < rsp.model.count("users"); ++i) {
            const auto entry = rsp.model.getMessage("users", native::pb::MessageReader::at(i));
            DeskUser hand;
            hand.uin = entry.getInt("uin");
            for (int k = 0; k < entry.count("cards"); ++k) {
                // A card without a value is skipped, so a hand can hold fewer cards than the entry
                // counts.
                if (const auto card = entry.getInt("cards", native::pb::MessageReader::at(k))) {
                    hand.cards.push_back(*card);
                }
            }
            hands.push_back(std::move(hand));
        }
        v->showAtChangAllCards(hands);
    }
    // Read before the dealing starts: index 3 or 4 is reported at once, while slots that
    // giveDeskCard reports later go through the callback below under the same test.
    const int flipped = v->getDeskCardsFanPaiIndex();
    if (flipped == 3 || flipped == 4) {
        notifyNoNeedBuyInsurance(nullptr, flipped);
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    // The returned value is the base of both delays below. The callback holds only a weak pointer,
    // so a slot reported after the controller is gone does nothing.
    const double dealing = v->giveDeskCard(
        d.getShareCards(),
        [weak](int slot) {
            const auto self = std::static_pointer_cast<GameController>(weak.lock());
            if (self && (slot == 3 || slot == 4)) {
                self->notifyNoNeedBuyInsurance(nullptr, slot);
            }
        },
        0.5);
    v->setIsGivingCard(true);
    if (const auto seat = seatOf(d.next_uin)) {
        const ViewHandle<GameView> handle(v);
        // With a dealing value of 2.0 this fires at 2.8, after the cards are down, then turns the
        // light to the next player and ends the giving state. The view and the seat are held
        // weakly and looked up again when it fires.
        v->addTimerDelay(dealing + 0.8, seat, [handle, seat = std::weak_ptr<Seat>(seat)] {
            if (const auto alive = handle.lock()) {
                alive->setForcusLightAngle(seat.lock());
                alive->setIsGivingCard(false);
            }
        });
    }
    // In normal order the player's own best hand is refreshed once the cards are down: a dealing
    // value of 2.0 gives 2.7. The board size is fixed now, so the refresh counts the cards of this
    // deal even if the desk changes meanwhile.
    if (!reversed) {
        const int board = static_cast<int>(d.getShareCards().size());
        v->delayRun(dealing + 0.7, [weak, board] {
            const auto self = std::static_pointer_cast<GameController>(weak.lock());
            const auto alive = self ? self->gameView() : nullptr;
            // Checked when the timer fires, because the player may have stood up or the view may
            // have closed during the dealing.
            if (alive && alive->myself && desk().getSitDownByUin(me())) {
                alive->myself->updateMaxCardInfo(board);
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Bets and folds

void GameController::processFllowEvt(const NetResponse& rsp) {
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    // Runs before judge() is asked, so even a bet that ends at the next check takes the waiting
    // notice away.
    v->hideWaitStartGame();
    if (!applyFollow(rsp)) {
        return;
    }
    Desk& d = desk();
    const auto op = rsp.model.getMessage("op_user");
    const auto uin = op.getInt("uin");
    const auto seat = seatOf(uin);
    // The desk record is read after applyFollow has written the bet to the model, and its value is
    // copied to the seat widget.
    if (seat) {
        if (const DeskUser* rec = d.getUserByUin(uin)) {
            seat->setCallTimeUsing(rec->call_time_using);
        }
    }
    // The total is refreshed even when the bettor has no seat widget; only the seat's own display
    // and the turn depend on one.
    v->setTotalChips();
    if (!seat) {
        return;
    }
    seat->bet({uin, op.getInt("chips"), op.getInt("bet_chips"), op.getInt("bet_type")});
    // The bet is shown on the acting seat first, then the turn goes to next_uin as the model holds
    // it after this push.
    handTurnTo(seatOf(d.next_uin));
    // A push without a bet_type becomes -1 and plays no sound. Types 0 and 1 share one.
    switch (op.getInt("bet_type").value_or(-1)) {
    case 0:
    case 1:
        playSound("ADD_CHIPS");
        break;
    case 2:
        playSound("ALLIN");
        break;
    case 3:
        playSound("CHECK");
        break;
    default:
        break;
    }
}

// Writes the bet to the desk model first and asks judge() second. A false result therefore means
// "do not display", not "not applied": the model already holds the bet.
bool GameController::applyFollow(const NetResponse& rsp) {
    desk().updateCacheByBet(rsp.model);
    return judge(CMD::FOLLOW_RESPONSE_EVT, rsp);
}

void GameController::processGiveUpEvt(const NetResponse& rsp) {
    if (!gameView() || !rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    // Must be taken before updateCacheByGiveUp, which can move next_uin; the comparison further
    // down uses it to tell whether the fold passed the turn on.
    const auto nextBefore = d.next_uin;
    d.updateCacheByGiveUp(rsp.model);
    if (!judge(CMD::GIVEUP_RESPONSE_EVT, rsp)) {
        return;
    }
    const auto uin = rsp.model.getInt("op_uin");
    const auto seat = seatOf(uin);
    if (!seat) {
        return;
    }
    if (const DeskUser* rec = d.getUserByUin(uin)) {
        seat->setCallTimeUsing(rec->call_time_using);
    }
    seat->dropCard();
    // The view is fetched again here instead of being kept from the first check, so one that
    // closed in between is skipped.
    if (const auto v = gameView(); v && uin) {
        v->userGiveUp(*uin);
    }
    // With 7 to act, a fold by 5 that leaves next_uin at 7 continues 7's turn. If 7 folds and
    // next_uin becomes 9, the turn is handed to 9. If the folder is still next_uin, the handover
    // branch runs as well.
    if (d.next_uin == nextBefore && d.next_uin != uin) {
        // Folded out of turn (the server folds a player who leaves while another acts): the turn
        // stays where it is, its countdown going on.
        if (const auto v = gameView()) {
            v->continueTurn(seatOf(d.next_uin));
        }
    } else {
        handTurnTo(seatOf(d.next_uin));
    }
    // onGiveUpReq clears bolTimeOutToDrop, so a fold the player asked for shows no toast, while
    // one that came without a request does. The flag is set back to true after each own fold,
    // ready for the next hand.
    if (uin == me()) {
        if (bolTimeOutToDrop) {
            toast(GameTxt::text("tip_new_desc_0"), kFoldToastTime);
        }
        bolTimeOutToDrop = true;
    }
    playSound("FOLP");
}

// ---------------------------------------------------------------------------------------------
// Leaving

void GameController::processExitGameEvt(const NetResponse& rsp) {
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    const auto leaver = rsp.model.getMessage("op_user").getInt("uin");
    if (!leaver) {
        logw("an exit push without its user", TAG);
        return;
    }
    // An exit the player asked for has set isSelfExit and is reported to the host by the reply
    // callback in processExitToOther, so the push is ignored to avoid a second notice. Otherwise
    // the player was removed: the wait display is hidden, a prompt that is not blank is shown, and
    // the host is told with the hand's id.
    if (leaver == me()) {
        if (isSelfExit) {
            return;
        }
        ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT, nlohmann::json{{"method", "hide"}});
        if (const auto prompt = rsp.model.getString("prompt"); prompt && !blank(*prompt)) {
            toast(*prompt);
        }
        notifyExit(rsp.model.getInt("reason").value_or(EXIT_REASON::USER_EXIT_REASON_NORMAL), d.round_id);
        return;
    }
    // Kept from before the model write, so the push's next_uin can be compared with the turn as it
    // stood. If it was 7 and the push says 9, the turn moves; if the push also says 7, the running
    // turn is left alone.
    const auto nextBefore = d.next_uin;
    d.updateUserByExit(rsp.model);
    const auto next = rsp.model.getInt("next_uin");
    if (next != nextBefore) {
        if (const auto seat = seatOf(next)) {
            // A full handover of the turn happens only while getIsGamingRealy() holds; otherwise
            // just the light is pointed at the seat.
            if (d.getIsGamingRealy()) {
                handTurnTo(seat);
            } else if (const auto alive = gameView()) {
                alive->setForcusLightAngle(seat);
            }
        }
    }
    // By now the leaver is out of the model and the turn has moved. A false result skips only the
    // removal from the view.
    if (!judge(CMD::EXIT_RESPONSE_EVT, rsp, leaver)) {
        return;
    }
    if (const auto alive = gameView()) {
        alive->userExit(*leaver);
    }
}

// ---------------------------------------------------------------------------------------------
// The result and shown hands

void GameController::processResultEvt(const NetResponse& rsp) {
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    // Set before the result is written. endSettlement or clearForNewHand clears it again.
    d.isGameOverSettling = true;
    d.updateCacheByOver(rsp.model);
    d.updateCardsFormation(rsp.model, "multi_user_cards");
    ++stats_.hands;
    // A pot without an amount is entered as 0 instead of being skipped, so each position in
    // potChips still matches the same pot in total_chips_detail.
    std::vector<int64_t> potChips;
    for (const DeskPot& pot : d.total_chips_detail) {
        potChips.push_back(pot.chips.value_or(0));
    }
    // Comes after updateCardsFormation, because the second argument depends on the multi_cards now
    // in the model, and before processGameOver, which plays the result. potChips is moved away
    // here and must not be used afterwards.
    v->beginResult(std::move(potChips), !d.multi_cards.empty());
    // The desk clock's tick in updateGameLeftTime counts down from this same field, so a value
    // sent with the result corrects a running clock. Without one the count simply goes on.
    if (const auto remain = rsp.model.getInt("remain_time")) {
        remainTime_ = *remain;
    }
    v->processGameOver(rsp.model);
    if (const auto alive = gameView()) {
        alive->hideForcusLight();
    }
}

void GameController::showCards(const nlohmann::json& payload) {
    // The formation is always sent, as 0 when unknown. A card key goes out only if the payload
    // holds a number for it, so showing one card sends just that one.
    nlohmann::json body = {{"max_card_type", desk().play_info.max_cards_formation.value_or(0)}};
    for (const char* key : {"card1", "card2"}) {
        if (const auto card = integer(payload, key)) {
            body[key] = *card;
        }
    }
    request(CMD::SHOW_CARDS_REQ, body, [](const NetResponse& rsp) {
        if (rsp.ret != 0) {
            toastError(rsp.ret);
        }
    });
}

void GameController::setShowCards(const nlohmann::json& payload) {
    nlohmann::json body = nlohmann::json::object();
    // A missing choice is left out of the request instead of being sent as 0.
    if (const auto show = integer(payload, "show")) {
        body["show"] = *show;
    }
    request(CMD::SET_SHOW_CARDS_REQ, body, [](const NetResponse& rsp) {
        if (rsp.ret != 0) {
            toastError(rsp.ret);
        }
    });
}

void GameController::showUserCards(const NetResponse& rsp) {
    const auto v = gameView();
    Desk& d = desk();
    // Shown hands are accepted only between beginSettlement, which turns isMyGameSettling on, and
    // readyForNextRound, which turns it off.
    if (!v || !rsp.hasModel() || !d.isMyGameSettling) {
        return;
    }
    for (int i = 0; i < rsp.model.count("user_cards"); ++i) {
        const auto entry = rsp.model.getMessage("user_cards", native::pb::MessageReader::at(i));
        const auto uin = entry.getInt("uin");
        const auto seat = seatOf(uin);
        if (!seat) {
            // One user without a seat widget does not stop the others from being shown.
            continue;
        }
        Seat::ShowCard card;
        card.noCardType = false;
        // Each card is set only if the push holds it, so a player may show one card and leave the
        // other at its default.
        if (const auto c1 = entry.getInt("cards", native::pb::MessageReader::at(0))) {
            card.card1 = CardValue::fromWire(*c1);
        }
        if (const auto c2 = entry.getInt("cards", native::pb::MessageReader::at(1))) {
            card.card2 = CardValue::fromWire(*c2);
        }
        card.mc = entry.getInt("max_card_type");
        const DeskUser* rec = d.getUserByUin(uin);
        // A folded player's cards wait 1.8 before they are shown; the others are queued with no
        // delay.
        const bool folded = rec && rec->status == UserStatus::USER_STATE_GIVEUP;
        v->delayRun(folded ? 1.8 : 0, [seat = std::weak_ptr<Seat>(seat), card] {
            const auto alive = seat.lock();
            // The wait can outlast the settlement or the seat's occupant, so both are checked
            // again before the cards appear on a seat that may already be cleared.
            if (alive && !alive->isCleanedUp() && desk().isMyGameSettling) {
                alive->showMyCard(card);
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------
// The turn

void GameController::changeButtonStatus(const nlohmann::json& payload) {
    const auto v = gameView();
    const auto uin = integer(payload, "uin");
    if (!v || !uin) {
        return;
    }
    Desk& d = desk();
    const DeskUser* mine = d.getUserByUin(me());
    const bool myTurn = uin == me();
    // The buttons stay if the player's record is in the hand or the turn is the player's own.
    // After a fold, another player's turn therefore hides them. When the turn is the player's own,
    // mine may still be null and is passed on to the view like that.
    if (!(mine && mine->status == UserStatus::USER_STATE_INGAME) && !myTurn) {
        v->hideMyTurnsBt();
        return;
    }
    const DeskPlayInfo& info = d.play_info;
    const int64_t m = info.min_bet.value_or(0);
    const int64_t maxBet = info.max_bet.value_or(0);
    const int64_t raise = info.dft_improve_bet.value_or(0);
    // Runs on every turn, before the own-turn check, so the pre-selection buttons follow the
    // current amounts while others act.
    v->updateOtherButton(m, maxBet, raise, mine);
    if (!myTurn) {
        return;
    }
    playSound("NOTICE");
    // A pre-selected action replaces the action bar: this branch returns without showing it.
    if (const auto box = v->getOnlyCBoxButton()) {
        // The mark and the amount m are copied now, so the delayed action uses the values from the
        // start of the turn.
        const int marked = *box;
        // The marked action goes 0.5 s later, only to the view that asked for it.
        Util::delayRun(kPreActionDelay, ViewHandle<GameView>(v).guard([marked, m](GameView& alive) {
            alive.setOperableCurrentRound(0);
            // With m at 200, mark 1 folds, mark 2 bets 200 and another mark sends 0. With m at 0,
            // mark 1 does not fold but sends 0 chips, since there is nothing to pay.
            if (marked == 1 && m != 0) {
                ko::event().dispatchEvent(ET::NET_GIVEUP_REQ, nlohmann::json::object());
            } else {
                ko::event().dispatchEvent(ET::NET_FOLLOW_REQ, nlohmann::json{{"chips", marked == 2 ? m : 0}});
            }
        }));
        return;
    }
    v->hideOtherTurnsButton();
    // Times missing from the payload become 0, as do round amounts the model does not hold.
    MyTurnValues turn;
    turn.time = number(payload, "time");
    turn.totalTime = number(payload, "totalTime");
    turn.roundbet = info.round_bet_chips.value_or(0);
    turn.roundchip = info.round_chips.value_or(0);
    v->updateMyTurnsButton(m, maxBet, raise, mine, turn);
}

void GameController::hideMyTurnsBnt() {
    if (const auto v = gameView()) {
        v->hideMyTurnsBt();
    }
}

void GameController::handleNotifyOperatorActive(const NetResponse& rsp) {
    if (const auto v = gameView(); v && rsp.hasModel()) {
        v->setOperableCurrentRound(static_cast<int>(rsp.model.getInt("active").value_or(0)));
    }
}

// ---------------------------------------------------------------------------------------------
// The in-game menu

void GameController::processMenuShow() {
    if (const auto v = gameView()) {
        v->showMenu();
    }
}

void GameController::processMenuHide() {
    if (const auto v = gameView()) {
        v->hideMenu();
    }
}

void GameController::processExitToOther(const nlohmann::json& payload) {
    // The checks come first because get<std::string>() throws on a value that is not a string.
    // Types other than "stand" and "exit" are ignored.
    if (!payload.is_object() || !payload.contains("type") || !payload["type"].is_string()) {
        return;
    }
    const std::string type = payload["type"].get<std::string>();
    if (type == "stand") {
        ko::event().dispatchEvent(ET::NET_STAND_UP_REQ);
        return;
    }
    if (type != "exit") {
        return;
    }
    if (gameView()) {
        setGameReBackFlag(false);
    }
    // Without "send" no request goes to the server: the host is told at once and the callback
    // below is never made.
    if (!payload.value("send", false)) {
        notifyExit(EXIT_REASON::USER_EXIT_REASON_NORMAL);
        return;
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    // The callback may run after this controller is gone. It needs the controller only to reset
    // isSelfExit; telling the host works without it.
    ko::event().dispatchEvent(
        ET::NET_EXIT_REQ, ExitRequest{[weak](int ret) {
            const auto self = std::static_pointer_cast<GameController>(weak.lock());
            if (ret == 0) {
                notifyExit(EXIT_REASON::USER_EXIT_REASON_NORMAL);
                return;
            }
            // The player is still at the desk: a removal push must reach the host.
            if (self) {
                self->isSelfExit = false;
            }
            if (ret == NET_WORK_ERROR::TIMEOUT) {
                // No answer: the player wants out all the same.
                notifyExit(EXIT_REASON::USER_EXIT_REASON_NORMAL);
                return;
            }
            // Other failures keep the player at the table. A code without its own text is put into
            // the general message.
            toast(errorText(ret).value_or(GameTxt::format("exit_desk_failed_tips", {std::to_string(ret)})));
        }});
}

// ---------------------------------------------------------------------------------------------
// The end-of-hand boards

void GameController::notityProcessBatchResult(const std::any& payload) {
    const auto v = gameView();
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. The
    // payload must hold exactly a std::shared_ptr<Card>, and an empty pointer is ignored as well.
    const auto* card = std::any_cast<std::shared_ptr<Card>>(&payload);
    if (v && card && *card) {
        v->processBatchResult(*card);
    }
}

void GameController::notityAfterShowLeftCards() {
    if (const auto v = gameView()) {
        v->afterShowLeftCards();
    }
}

void GameController::updateDeskCardFormation(const nlohmann::json& payload) {
    const auto v = gameView();
    if (const auto index = integer(payload, "index"); v && index) {
        v->updateDeskCardFormation(static_cast<int>(*index));
    }
}

void GameController::openRestShareCardsNotify(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    // The model is written even without a view, and before the view is told, so the view can read
    // the new cards from the desk.
    desk().updateCheckLeftCardInfo(rsp.model);
    if (const auto v = gameView()) {
        v->userCheckLeftCards();
    }
}
