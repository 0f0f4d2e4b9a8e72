// GameView: seat mapping, entry, sitting down, the desk information row and the dealer button.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/GameConstants.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/Dealer.h"
#include "modules/game/components/button/UserSeatBtn.h"
#include "modules/game/components/chip/GameChipHeaps.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "modules/game/components/user/UserInviteBtn.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDealerSpeed = 1500; // points a second
// The tag lets updateDealer stop a running move without stopping other actions on the marker.
constexpr int kDealerMoveTag = 0x6d6f7665;

// Whether the own record is seated in a state that holds a seat (above STAND, at most OCCUPY_LEAVE).
bool ownSeated(const Desk& desk) {
    const DeskUser* own = desk.getUserByUin(Desk::myUin());
    return own && UserStatus::isSeatedLoose(static_cast<int>(own->status.value_or(0)));
}

// A missing widget or one that is not a text is passed over, so callers can hand in the result of
// seek unchecked.
void setText(const std::shared_ptr<eng::ui::Widget>& widget, const std::string& text) {
    if (const auto label = std::dynamic_pointer_cast<eng::ui::Text>(widget)) {
        label->setString(text);
    }
}

// This is the width as drawn: 80 points at a scale of -0.5 give 40, since mirroring does not
// change the size. A missing node counts as 0.
float widthOf(const std::shared_ptr<eng::Node>& node) {
    return node ? node->getContentSize().width * std::fabs(node->getScaleX()) : 0;
}

} // namespace

int GameView::getUserIndex(std::optional<int64_t> seatid) const {
    return geometry_.getUserIndex(seatid);
}

int GameView::getRightIndex(int screenIndex) const {
    return geometry_.getRightIndex(screenIndex);
}

// The index is worked out from the listed players and their seats; a player without a record is
// passed on with no seat. rebuildUsers relies on the result, so it must run after this.
void GameView::updateMeIndex() {
    const Desk& desk = deskModel();
    std::vector<SeatGeometry::Seated> seated;
    for (const int64_t uin : desk._currentList) {
        const auto it = desk._user.find(uin);
        seated.push_back({uin, it != desk._user.end() ? it->second.seatid : std::nullopt});
    }
    const int current = geometry_.meIndex();
    // A negative stored index means none yet and is passed on as empty.
    const int next = SeatGeometry::scanMeIndex(current < 0 ? std::nullopt : std::optional<int>(current),
                                               seated, Desk::myUin());
    geometry_.setMeIndex(next);
    // The host keeps its own copy, which has to change together with the view's.
    if (const auto h = host()) {
        h->setMeIndex(next);
    }
}

// The key is the desk's seat id, not the screen index, and the answer is as fresh as the last
// rebuildUsers.
std::shared_ptr<table::User> GameView::getUser(std::optional<int64_t> seatid) const {
    if (!seatid) {
        return nullptr;
    }
    const auto it = _users.find(*seatid);
    return it != _users.end() ? it->second : nullptr;
}

// Maps seat ids to the widgets that show them. Other players are found through getUserIndex, which
// depends on the own index, so a changed index makes the old map wrong.
void GameView::rebuildUsers() {
    _users.clear();
    const Desk& desk = deskModel();
    const auto me = Desk::myUin();
    for (const DeskUser* rec : desk.getUserList()) {
        if (!rec->seatid) {
            continue;
        }
        // The own record goes to myself and skips the _rightUsers lookup, even when there is no
        // such widget. The test on me comes first so that an unknown own id matches nobody.
        if (me && rec->uin == me) {
            if (myself) {
                _users[*rec->seatid] = myself;
            }
            continue;
        }
        const auto it = _rightUsers.find(getUserIndex(rec->seatid));
        if (it != _rightUsers.end()) {
            _users[*rec->seatid] = it->second;
        }
    }
}

// Records without a seat or without a widget are left out, so callers can use both halves of a
// pair unchecked. The record pointers lead into the desk model and are meant for immediate use,
// not for keeping.
std::vector<std::pair<const DeskUser*, std::shared_ptr<table::User>>> GameView::seatedSeats() const {
    std::vector<std::pair<const DeskUser*, std::shared_ptr<User>>> out;
    const Desk& desk = deskModel();
    for (const DeskUser* rec : desk.getUserList()) {
        if (auto seat = getUser(rec->seatid)) {
            out.emplace_back(rec, std::move(seat));
        }
    }
    return out;
}

// Every seat ends up reset and hidden, the own one included; both callers then run updateUser over
// the desk's records.
void GameView::resetAndHideSeats() {
    for (const auto& [index, seat] : _rightUsers) {
        seat->show();
        seat->ready();
        seat->hide();
    }
    if (myself) {
        myself->show();
        myself->ready();
        myself->hide();
    }
}

void GameView::userEnter(int64_t uin) {
    const Desk& desk = deskModel();
    // Someone else's entry changes seats alone; the own entry goes on to rebuild the cards, pot
    // and chip heap.
    if (uin != Desk::myUin()) {
        update(uin);
        return;
    }
    clearTable();
    initDeskCard();
    // clearTable has just hidden the pot panel, so the total is set after it to bring the panel
    // back.
    setTotalChips();
    update(uin);
    if (desk.total_chips.value_or(0) > 0 && _deskChipHeaps) {
        _deskChipHeaps->updateChipHeap({desk.getEnterTotal(), {}});
    }
    initUICheck();
}

void GameView::update(int64_t uin) {
    const Desk& desk = deskModel();
    if (uin == Desk::myUin()) {
        // A change to the own record can move every player on screen, so the whole table is laid
        // out again.
        adjustByMyselfStand();
    } else {
        const int before = geometry_.meIndex();
        updateMeIndex();
        // Another player's change may still shift the own index. Then each seat id can belong to a
        // different widget, and all seats are reset and redrawn; otherwise one record is enough.
        const bool turned = geometry_.meIndex() != before;
        if (turned) {
            resetAndHideSeats();
        }
        // updateUser finds its widget through _users, so the map has to be rebuilt before any
        // record is drawn.
        rebuildUsers();
        if (turned) {
            for (const DeskUser* rec : desk.getUserList()) {
                updateUser(*rec);
            }
        } else if (const DeskUser* rec = desk.getUserByUin(uin)) {
            updateUser(*rec);
        }
    }
    showSeatDownBtn();
    const DeskUser* own = desk.getUserByUin(Desk::myUin());
    // The voice button is for seated players; hiding it also moves the text button into its place.
    setAudioBtnVisible(own && UserStatus::isSeated(static_cast<int>(own->status.value_or(0))));
}

void GameView::adjustByMyselfStand() {
    const Desk& desk = deskModel();
    // The order matters: widgets are emptied, the index is set, the map is built from it, and then
    // the records are drawn. The dealer marker and the light that follow need the finished
    // mapping.
    resetAndHideSeats();
    updateMeIndex();
    rebuildUsers();
    for (const DeskUser* rec : desk.getUserList()) {
        updateUser(*rec);
    }
    updateDealer();
    updateAndVisibleSAndBWidget(false, true);
    updateDeskTxtInfo();
    showSeatDownBtn();
    setForcusLightAngle(getUserWidgetByUin(desk.next_uin));
}

void GameView::updateUser(const DeskUser& record) {
    const auto seat = getUser(record.seatid);
    if (!seat) {
        return;
    }
    seat->update(record);
    // The record's id must be set, because two missing ids would compare as equal.
    if (record.uin && record.uin == Desk::myUin()) {
        switch (record.status.value_or(0)) {
        case UserStatus::USER_STATE_INGAME:
        case UserStatus::USER_STATE_ALLIN:
        case UserStatus::USER_STATE_GIVEUP:
        case UserStatus::USER_STATE_OCCUPY_LEAVE:
        case UserStatus::USER_STATE_READY:
            break;
        default:
            // In any state but the five above, the own player loses the flag that gestureTable
            // reports as recordMode.
            setGameReBackFlag(false);
        }
    }
}

void GameView::sitDown(int64_t uin) {
    const Desk& desk = deskModel();
    update(uin);
    if (uin != Desk::myUin()) {
        return;
    }
    updateCallTimeStatus();
    // While a finished hand is still being settled, its chips stay on the table; otherwise the
    // heap is emptied and restarted at zero.
    if (!desk.isGameOverAndDelaySettling() && _deskChipHeaps) {
        _deskChipHeaps->clear();
        _deskChipHeaps->updateChipHeap({0, {}});
    }
    // The notice appears when someone is due to act, so a hand is running, or when the own player
    // is alone at the desk. A missing next_uin counts as -1, meaning nobody.
    if (desk.next_uin.value_or(-1) != -1 || desk.getUserNumber() == 1) {
        ko::event().dispatchEvent(ET::GLOBAL_TOAST,
                                  nlohmann::json{{"time", 2}, {"txt", GameTxt::text("tip_new_desc_1")}});
    }
}

void GameView::initDeskCard() {
    // The own entry calls this each time, so the old row is removed before a new one is added.
    if (_deskCards) {
        _deskCards->removeFromParent();
    }
    _deskCards = DeskCards::create();
    _deskCards->setDeskCardHeight(DESK_CARD_POSY);
    _deskCards->setCardNumber(1);
    _deskCards->updateData();
    // Drawn smaller about the row's centre, so that five cards fit between the side seats.
    _deskCards->setScale(DESK_CARD_SCALE);
    // The offset cancels the shift that scaling causes. With a scale of 0.8 and a width of 1000,
    // the centre at 500 is drawn at 400, and the offset of 100 brings it back to 500; the height
    // works the same way.
    _deskCards->setPosition((1 - DESK_CARD_SCALE) * winSize.width / 2,
                            (1 - DESK_CARD_SCALE) * DESK_CARD_POSY);
    addChild(_deskCards, DESK_CARD_Z);
}

// An index without a widget is not free. Index 1 also needs the own seat to be hidden, as that one
// is drawn in the same place.
bool GameView::seatIsFree(int screenIndex) const {
    const auto it = _rightUsers.find(screenIndex);
    if (it == _rightUsers.end() || it->second->isVisible()) {
        return false;
    }
    return screenIndex != 1 || !myself || !myself->isVisible();
}

void GameView::showSeatDownBtn() {
    const Desk& desk = deskModel();
    if (ownSeated(desk)) {
        // The invite button is placed first, because the loop below reads its index to leave that
        // seat without a sit-down button.
        updateInviteFriendBtn();
        for (const auto& [index, btn] : seatBtn) {
            const bool free = seatIsFree(index) && !(btn_invite && btn_invite->_index == index);
            btn->updateSeatState(free);
            btn->setVisible(free);
        }
        return;
    }
    // A player who is not seated gets no invite button, and every seat with a hidden widget offers
    // to sit down instead.
    if (btn_invite) {
        btn_invite->setVisible(false);
        btn_invite->_index = -1;
    }
    for (const auto& [index, btn] : seatBtn) {
        btn->updateSeatState(false);
        const auto seat = _rightUsers.find(index);
        btn->setVisible(seat != _rightUsers.end() && !seat->second->isVisible());
    }
}

void GameView::updateInviteFriendBtn() {
    const Desk& desk = deskModel();
    if (!btn_invite) {
        return;
    }
    btn_invite->setVisible(false);
    btn_invite->_index = -1;
    // On a desk that needs permission to enter, the button is kept for the desk's master.
    if (desk.need_enter_authority.value_or(0) == 1 && !desk.getIsMasterByUin(Desk::myUin())) {
        return;
    }
    // The first index that accepts the button wins; if all refuse, it stays hidden.
    for (const int index : SeatGeometry::inviteSearchOrder(static_cast<int>(_rightUsers.size()))) {
        if (showInviteFriendBtn(index)) {
            return;
        }
    }
}

void GameView::updateDeskTxtInfo() {
    const Desk& desk = deskModel();
    if (!game_info_panel) {
        return;
    }
    const auto coin = seek("img_desk_coin");
    const auto codeIcon = seek("img_desk_invitecode");
    const auto timeIcon = seek("img_desk_time");
    const auto blinds = seek("lbl_desk_bigblind");
    const auto code = seek("lbl_desk_invitecode");
    const auto time = seek("lbl_desk_time");
    const auto risk = seek("lbl_desk_riskopen");
    const auto group = seek("lbl_desk_groupname");
    for (const auto& icon : {coin, codeIcon, timeIcon}) {
        if (icon) {
            icon->setVisible(true);
        }
    }
    setText(seek("lbl_desk_creator"), "[" + desk.getCustomizeInfo().name.value_or("") + "]");

    const auto& config = Cache::instance().Config;
    const RoomInfo* room = config && desk.roomid ? config->getRoom(*desk.roomid) : nullptr;
    std::string blindText;
    if (room) {
        blindText = Util::getFormatString(static_cast<double>(room->small_blind.value_or(0))) + "/" +
                    Util::getFormatString(static_cast<double>(room->big_blind.value_or(0)));
    } else {
        logw("the desk's room is not configured: the blinds are not shown", TAG);
    }
    // The ante is added even when the blinds are unknown, so the label can hold the ante alone.
    if (desk.previous_bet.value_or(0) > 0) {
        blindText += GameTxt::format("game_must_spend_str", {std::to_string(*desk.previous_bet)});
    }
    setText(blinds, blindText);
    setText(code, GameTxt::format("game_desk_desc_2", {desk.invite_code.value_or("")}));

    // Counts the options that are switched on: two or more share one general text, a single one is
    // named, and none leaves the text empty.
    const int on = (desk.insurance.value_or(0) == 1) + (desk.need_protocolpool.value_or(0) == 1) +
                   (desk.need_multiplecard.value_or(0) == 1);
    std::string options;
    if (on >= 2) {
        options = GameTxt::text("risk_riskcontrolopen");
    } else if (on == 1) {
        // Exactly one option is on here, so the last case needs no test of its own.
        options = GameTxt::text(desk.insurance.value_or(0) == 1           ? "risk_insuranceopen"
                                : desk.need_protocolpool.value_or(0) == 1 ? "risk_protocolcardopen"
                                                                          : "risk_mutliplecardopen");
    }

    std::vector<std::pair<std::shared_ptr<eng::Node>, float>> row; // item, gap after it
    if (desk.group_id.value_or(0) > 0) {
        for (const auto& n : {codeIcon, code}) {
            if (n) {
                n->setVisible(false);
            }
        }
        // On a group desk the risk label carries the group's name and the group label the options;
        // the other branch puts the options in the risk label and empties the group label.
        setText(risk, "(" + desk.group_name.value_or("") + ")");
        setText(group, options);
        // The code and its icon are hidden here, so they are left out of the row and take no room
        // in the centring.
        row = {{coin, 5}, {blinds, 20}, {timeIcon, 5}, {time, 0}};
    } else {
        for (const auto& n : {codeIcon, code}) {
            if (n) {
                n->setVisible(true);
            }
        }
        setText(group, "");
        setText(risk, options);
        row = {{coin, 5}, {blinds, 20}, {codeIcon, 5}, {code, 20}, {timeIcon, 5}, {time, 0}};
    }
    // Centres the row by its total width. In a window of 1000, widths of 20, 100, 20 and 60 with
    // gaps of 5, 20, 5 and 0 make 230, so the row starts at 385, the next items at 410, 530 and
    // 555, and it ends at 615.
    float total = 0;
    for (const auto& [node, gap] : row) {
        // A missing item adds no width, but its gap still counts, here and in the loop below.
        total += widthOf(node) + gap;
    }
    float x = (winSize.width - total) / 2;
    for (const auto& [node, gap] : row) {
        if (node) {
            // Each item is placed by its left edge.
            node->setPositionX(x + node->getAnchorPoint().x * widthOf(node));
        }
        x += widthOf(node) + gap;
    }
    // Whether it is the own turn is read when the delay ends, not now, so a turn that starts in
    // between keeps the row hidden.
    delayRun(0.03, [this] { game_info_panel->setVisible(!hand.isMyselfOperator); });
}

// No value leaves the label as it stands, while an empty text is written and clears it.
void GameView::setGameLeftTimeLabel(const std::optional<std::string>& text) {
    if (!text) {
        return;
    }
    const auto label = seek("lbl_desk_time");
    if (label) {
        label->setVisible(true);
        setText(label, *text);
    }
}

// Returns how long the move takes, or 0 when there is no marker, no target or a move to the same
// seat already under way. The flag is passed through to updateAndVisibleSAndBWidget after the
// landing.
double GameView::updateDealer(bool flag) {
    const Desk& desk = deskModel();
    if (!dealer) {
        return 0;
    }
    const auto target = getDOrSOrBWidgetPosBySeatId(desk.dealer_seatid);
    if (!target) {
        return 0;
    }
    dealer->setVisible(true);
    // The button stands on the point by its lower left corner; left of a seat it stands left of the
    // point instead, so that its edge nearest the seat is on the point (by its corner our button,
    // larger than the phone's, lay on the seat's frame and under the seat).
    dealer->targetPos = target->pos + eng::Vec2{target->outward < 0 ? -dealer->width : 0.f, 0};
    // Beside the own seat our face-up cards reach past that point: the button stands right of them,
    // lifted as they are while the action bar is up.
    if (target->index == 1 && myself) {
        dealer->targetPos.x = std::max(dealer->targetPos.x, myself->liftedCardsRight());
    }
    // Restarting a move that is already heading for this seat would stretch it, so it is left to
    // finish.
    if (dealer->startAnimal && target->index == oldDealerIndex) {
        return 0;
    }
    // The stopped sequence does not reach its closing call; the new one takes over clearing
    // startAnimal and restoring the draw order.
    dealer->stopActionByTag(kDealerMoveTag);
    oldDealerIndex = target->index;
    const eng::Vec2 from = dealer->getPosition();
    const eng::Vec2 to = dealer->targetPos;
    // The speed is constant, so time follows distance: 900 points across and 1200 down make 1500
    // points, which take 1 second.
    const double seconds = std::hypot(to.x - from.x, to.y - from.y) / kDealerSpeed;
    startDealerAnimal(seconds, flag);
    return seconds;
}

void GameView::startDealerAnimal(double seconds, bool flag) {
    if (!dealer) {
        return;
    }
    // The mark stays set until the closing call, and updateDealer uses it to tell a running move
    // from a finished one. The marker has its own draw order for the trip and gets DEALER_Z back
    // on arrival.
    dealer->startAnimal = true;
    dealer->setLocalZOrder(MOVEING_Z);
    // The marker is a child of the view, so the call dies with the view.
    auto move =
        eng::Sequence::create(eng::MoveTo::create(static_cast<float>(seconds), dealer->targetPos),
                              eng::CallFunc::create(ViewHandle<GameView>(*this).guard([flag](GameView& v) {
                                  v.dealer->startAnimal = false;
                                  v.dealer->setLocalZOrder(DEALER_Z);
                                  // The blind markers are updated once the dealer marker has
                                  // landed. A move of zero length goes through the same sequence,
                                  // so they are refreshed then too.
                                  v.updateAndVisibleSAndBWidget(flag);
                              })));
    move->setTag(kDealerMoveTag);
    dealer->runAction(move);
}

// This asks for the global waiting display to be hidden and changes no state of the view.
void GameView::removeLoadding() {
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT, nlohmann::json{{"method", "hide"}});
}

void GameView::standUp() {}
void GameView::addLoadding() {}
