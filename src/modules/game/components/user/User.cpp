// User: the seat, its record, labels and look.
#include "modules/game/components/user/User.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/DeskRecords.h"
#include "common/Display.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/UserAllIn.h"
#include "modules/game/components/user/UserLightCards.h"
#include "modules/game/components/user/UserStatusNode.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace table {

namespace {
// Once a tap is taken, further taps on the seat are dropped until this delay has run out, so one
// touch reported twice opens one dialog.
constexpr float TAP_GUARD = 0.02f;
constexpr float DEFAULT_HEAD_WIDTH = 168;
constexpr float MONEY_WIDTH = 80;
// The stack's background is kept at least this much wider than its text: a text of 100 points asks
// for a background of 130.
constexpr float MONEY_BG_PADDING = 30;
// The bet pile's place by seat point 1 to 9, as fractions of the seat's size.
// The middle seats of the two columns have their pile 0.85 seat heights up (0.42 put its amount in the
// band between the community cards and the pot label, where toasts stand), level with the action tag
// that stands out of the seat's side, so it stands 1.5 seat widths out (1.35 left an amount of five
// digits on the tag).
constexpr std::array<float, 9> PILE_X = {0.5f, 1.35f, 1.5f, 1.35f, 0.5f, 0.5f, -0.35f, -0.5f, -0.35f};
// Heights count upward from the seat's bottom edge, so a negative value puts the pile beneath the
// seat, as for points 5 and 6. Entry 0 belongs to seat point 1 in both tables.
constexpr std::array<float, 9> PILE_Y = {
    User::OWN_PILE_Y, 0.28f, 0.85f, 0.28f, -0.6f, -0.6f, 0.28f, 0.85f, 0.28f};

// A point outside 1 to 9 takes the nearest end of the tables instead of reading past them: 0 gives
// entry 0 and 12 gives entry 8.
int pointIndex(int hashIndex) {
    return std::clamp(hashIndex, 1, 9) - 1;
}

std::shared_ptr<eng::Node> child(const std::shared_ptr<eng::Node>& root, const std::string& name) {
    return eng::ui::Widget::seekByName(root, name);
}
} // namespace

// The set-up runs after construction for two reasons: init hands out shared pointers to the seat,
// which need an owning shared_ptr first, and it calls virtual hooks, which from a constructor
// would not reach a subclass's overrides.
std::shared_ptr<User> User::create(const Options& options) {
    auto seat = std::make_shared<User>();
    seat->init(options);
    return seat;
}

User::~User() = default;

// Ownership goes by the player id the seat holds now, not by the class of the seat. Without an own
// id the answer is false for every seat.
bool User::isMine() const {
    const auto own = Desk::myUin();
    return own && uin == *own;
}

// The player must be both in the seated list and in the user map. The pointer leads into the
// desk's own map, so use it at once and do not keep it across a change of that map.
const DeskUser* User::seatedRecord() const {
    const Desk& desk = deskModel();
    if (!desk._checkUserInList(uin)) {
        return nullptr;
    }
    const auto it = desk._user.find(uin);
    return it == desk._user.end() ? nullptr : &it->second;
}

// The order matters. Layout children are found first, the double-card picture is made before
// adjustElements places it, adjustElements fills c1p and c2p before the chip heap is given them,
// and hide comes last because the ready it calls uses the pile, both all-in marks and the heap.
void User::init(const Options& options) {
    index = options.index;
    hashIndex = options.hashIndex;
    total = options.total;
    node_ = options.node;
    if (!node_) {
        logw("seat " + std::to_string(index) + " made without a template", TAG);
        // An empty node keeps the rest of the set-up working: later nodes still find a parent and
        // the lookups simply find nothing.
        node_ = eng::Node::create();
    }
    node_->setPosition(0, 0);
    node_->setAnchorPoint({0, 0});
    node_->setVisible(true);
    addChild(node_);
    setAnchorPoint({0, 0});
    setContentSize(node_->getContentSize());
    const Desk& desk = deskModel();
    // The count is three less than the desk's turn time: a desk time of 15 gives 12.
    defaultCountTimer = static_cast<double>(desk.defaultTime.value_or(Desk::kDefaultTime) - 3);

    // Without a status line in the layout, the status node gets a node with no parent, so `name`
    // is set in either case and is used without a null test.
    auto statusLine = eng::ui::Widget::seekByTag(node_, 300);
    name = std::make_shared<UserStatusNode>(statusLine ? std::static_pointer_cast<eng::Node>(statusLine)
                                                       : eng::Node::create());
    // The cast gives null both for a missing child and for one that is not a text, so every use of
    // `money` and `lblCardType` tests the pointer first.
    money = std::dynamic_pointer_cast<eng::ui::Text>(eng::ui::Widget::seekByTag(node_, 301));
    imgMoneyBg = child(node_, "img_gold_bg");
    lblCardType = std::dynamic_pointer_cast<eng::ui::Text>(child(node_, "lbl_card_type"));
    imgHeadBg = child(node_, "head_img");
    imgOccupyLeave = child(node_, "img_occupy_leave");
    lblOccupyTime = child(node_, "lbl_occupy_time");
    btnOccupyLeave = eng::ui::Widget::seekByName(node_, "btn_occupy_leave");
    c1 = eng::ui::Widget::seekByTag(node_, 303);
    c2 = eng::ui::Widget::seekByTag(node_, 304);
    if (lblCardType) {
        lblCardType->setVisible(false);
    }
    // Drawn over the avatar (and, on the own seat, the stack label over its chip heap).
    for (const auto& over : {std::static_pointer_cast<eng::Node>(statusLine), imgOccupyLeave, lblOccupyTime,
                             std::static_pointer_cast<eng::Node>(btnOccupyLeave), imgMoneyBg,
                             std::static_pointer_cast<eng::Node>(money)}) {
        // A z-order only ranks children of the same parent, so a layout child nested deeper is
        // left where it is.
        if (over && over->getParent() == node_.get()) {
            node_->reorderChild(over, LAYOUT_OVER_AVATAR_Z);
        }
    }
    if (btnOccupyLeave) {
        btnOccupyLeave->addClickEventListener([](eng::ui::Widget*) {
            ko::event().dispatchEvent(ET::OCCUPY_SEAT_REQ, nlohmann::json{{"action", 0}});
        });
    }

    nodeChipFly = eng::Node::create();
    node_->addChild(nodeChipFly, FLY_Z);
    imgDoubleSmallPoker = eng::Sprite::create(GameRes::path("img_double_small_poker"));
    imgDoubleSmallPoker->setName("img_double_small_poker");
    imgDoubleSmallPoker->setVisible(false);
    node_->addChild(imgDoubleSmallPoker, MARK_Z);
    initFoldTipAndMaster();
    // The placeholders only mark where the hole cards go, with their position, scale and rotation,
    // and are themselves never meant to be seen here.
    for (const auto& placeholder : {c1, c2}) {
        if (placeholder) {
            placeholder->setVisible(false);
        }
    }
    isFaceDown = is_reverse = is_reverse_one = is_reverse_two = false;
    // This has to be true before the closing hide(), which takes the seat off the desk and makes
    // it invisible only when it finds the seat on it.
    _onDesk = true;
    status = 0;
    uin = -1;
    isMoneyVisible = true;
    adjustElements();
    initChip();
    initTouch();
    initAllIn();
    initHead();
    lightCardEyes = std::make_shared<UserLightCards>(sharedAs<User>());
    myChipHeap = std::make_shared<UserChipHeap>(
        UserChipHeap::Options{sharedAs<User>(), imgMoneyBg, money, 1, 1, c1p, c2p, c1, c2});
    hide();
}

// The pile starts hidden at a fraction of the seat's size. On a seat of 100 by 200, point 3 gives
// 1.5 * 100 = 150 across and 0.85 * 200 = 170 up, which is outside the seat's right side.
void User::initChip() {
    _chip = Chip::create({false, false, 1});
    _chip->hideContent();
    const eng::Size size = getContentSize();
    _chip->setPosition(PILE_X[pointIndex(hashIndex)] * size.width,
                       PILE_Y[pointIndex(hashIndex)] * size.height);
    node_->addChild(_chip, MARK_Z);
}

// Runs at set-up and again at each update, so c1p and c2p are taken afresh from the placeholders.
// A missing placeholder gives the point 0, 0.
void User::adjustElements() {
    for (const auto& placeholder : {c1, c2}) {
        if (placeholder) {
            placeholder->setScale(SCALE_CARD_OTHER);
        }
    }
    c1p = c1 ? c1->getPosition() : eng::Vec2{};
    c2p = c2 ? c2->getPosition() : eng::Vec2{};
    imgDoubleSmallPoker->setPosition(c1p);
}

void User::initTouch() {
    // The handler is stored on a node the seat owns. A strong pointer in it would make a cycle and
    // the seat would never be freed, so each call locks a weak one.
    std::weak_ptr<User> weak = sharedAs<User>();
    auto tapped = [weak] {
        const auto self = weak.lock();
        if (!self || self->tapGuard_) {
            return;
        }
        // The guard is set before the seat is tested, so a tap that opens nothing also starts the
        // delay. The delayed reset locks the weak pointer again because the seat may be gone by
        // then.
        self->tapGuard_ = true;
        Util::delayRun(TAP_GUARD, [weak] {
            if (const auto s = weak.lock()) {
                s->tapGuard_ = false;
            }
        });
        if (self->isVisible() && self->_onDesk && !self->isMine()) {
            ko::event().dispatchEvent(
                ET::OPEN_VIEW_DIALOG,
                nlohmann::json{{"name", "gamer"},
                               {"data", {{"uin", self->uin}, {"openid", self->openid.value_or("")}}}});
        }
    };
    // A template root that is a widget brings its own click handling; any other node gets a plain
    // touch listener that acts when the touch ends. Both lead to the same handler.
    if (const auto widget = std::dynamic_pointer_cast<eng::ui::Widget>(node_)) {
        widget->setTouchEnabled(true);
        widget->addClickEventListener([tapped](eng::ui::Widget*) { tapped(); });
    } else {
        Util::TouchHandlers handlers;
        handlers.ended = [tapped](const eng::Touch&) { tapped(); };
        Util::addTouchListener(node_, std::move(handlers));
    }
}

void User::initAllIn() {
    imgAllInMy = UserAllIn::create({GameRes::path("img_allin"), sharedAs<User>(), true});
    imgAllInMy->addAllIn(false);
    imgAllInOther = UserAllIn::create({GameRes::path("img_other_allin"), sharedAs<User>(), false});
    imgAllInOther->addAllIn(false);
}

void User::initHead() {
    _headImg = eng::Sprite::create(GameRes::path("user_default1"));
    const float w = _headImg->getContentSize().width;
    // The default portrait is scaled to a fixed width whatever its image size: an image 84 wide
    // gets scale 2. An image of width 0 keeps its scale, which avoids a division by zero.
    if (w > 0) {
        _headImg->setScale(DEFAULT_HEAD_WIDTH / w);
    }
    const eng::Size size = getContentSize();
    _headImg->setPosition(size.width / 2 + 0.5f, size.height / 2 - 0.5f);
    node_->addChild(_headImg, AVATAR_Z);
}

void User::updateHead() {
    Util::HeadOptions options;
    options.url = true;
    options.circle = true;
    options.scale = HEAD_WIDTH;
    Util::updateUserHead(_headImg, portrait, static_cast<int>(sex.value_or(0)), options);
}

// Redraws the whole seat from one record. The fields are copied first because the steps below
// (portrait, nick, stack, isMine) read the members and not the record; then the leftovers of the
// last picture go, and the switch at the end adds what the player's status calls for.
void User::update(const DeskUser& record) {
    const Desk& desk = deskModel();
    status = record.status.value_or(0);
    openid = record.openid;
    // A record without an id keeps the id the seat already has.
    uin = record.uin.value_or(uin);
    sex = record.sex;
    nick = record.nick;
    seatid = record.seatid;
    portrait = record.portrait;
    occupy_status = record.occupy_status;
    occupy_time = record.occupy_time;
    call_time_using = record.call_time_using;
    call_time_count = record.call_time_count.value_or(0);
    // A ready player while the desk has someone to act is waiting for the next hand.
    // updateMoneyLable reads this flag and writes the waiting text in place of the stack, so it
    // must be set before that call.
    isShowWaiting = status == UserStatus::USER_STATE_READY && desk.next_uin.value_or(-1) != -1;

    removeMaxCardInfo();
    adjustElements();
    show();
    updateHead();
    setNameString();
    removeStatus("other");
    updateMoneyLable(record.chips);
    hideOccupyLeave();
    // Flying chips and the list of own bets in flight go together, since the pile is set anew from
    // round_chips below. A flight kept in the list could later be taken back out of a pile that
    // never received it.
    nodeChipFly->removeAllChildren();
    pendingBets_.clear();
    _chip->hideContent();
    if (record.round_chips.value_or(0) > 0) {
        _chip->updateTo(*record.round_chips);
        _chip->showContent();
    }

    switch (status) {
    case UserStatus::USER_STATE_READY:
        setStopStatus();
        // The hint is for the own player only, when his stack is above the desk's carry_max, for
        // example 5000 against 2000, and neither old_roomid nor come_back is set. The test of the
        // cached user has to stand before the two reads through it.
        if (isMine() && record.chips.value_or(0) > desk.carry_max.value_or(0) && Cache::instance().user &&
            Cache::instance().user->getInt("old_roomid").value_or(0) <= 0 &&
            !Cache::instance().user->data.value("come_back", false)) {
            ko::event().dispatchEvent(ET::GLOBAL_TOAST,
                                      nlohmann::json{{"txt", GameTxt::text("gameCheckChipToSetTxt")}});
        }
        break;
    case UserStatus::USER_STATE_INGAME:
        if (desk.getIsGamingRealy()) {
            // The cards are put down without animation, since this restores a hand already under
            // way rather than dealing one.
            giveCard({0, true, false, false});
            if (desk.next_uin && *desk.next_uin == uin) {
                // The time already used is passed on, so a redraw in the middle of a turn does not
                // give the player a full turn again.
                addTimer(static_cast<double>(desk.player_op_past_time.value_or(0)));
            }
            if (isMine()) {
                updateMaxCardInfo();
            }
        }
        break;
    case UserStatus::USER_STATE_ALLIN:
        setStatus(GameUserStatus::STATUS_ALLIN);
        giveCard({0, true, false, false});
        if (isMine()) {
            updateMaxCardInfo();
        }
        myChipHeap->setMySelfChipHeapVisible(desk.isGameOverAndRiskSettling());
        // The all-in check is made here only when no chips lie in the pile. The own seat has also
        // had one from updateMoneyLable above.
        if (!_chip->isVisible() || _chip->getNumber() == 0) {
            checkAllIn();
        }
        break;
    case UserStatus::USER_STATE_GIVEUP:
        // Only the own folded cards are laid out again, dimmed by the third value of the deal. On
        // other seats a folded player is shown by the faded look and the label alone.
        if (isMine()) {
            giveCard({0, true, true, false});
            setCardListnerEnabled(true);
        }
        setStopStatus();
        setStatus(GameUserStatus::STATUS_GIVEUP);
        break;
    case UserStatus::USER_STATE_OCCUPY_LEAVE:
        // A seat being kept gets its away display; one that is not, at a desk where buy-ins need
        // approval, gets the faded look and the approval text instead.
        if (occupy_status.value_or(0) == OCCUPY_STATUS::OCCUPY_ING) {
            occupyLeave(record);
        } else if (desk.need_buyin_authority.value_or(0) == 1) {
            setStopStatus();
            showAuthorityIn();
        }
        break;
    default:
        break;
    }
    noEffect = isMine();
    if (desk.reverse_show_cards_order.value_or(0) == 1 || desk.isGameOverAndRiskSettling()) {
        giveCardWhenAllIn();
    }
}

// The background is made visible first and showMoneyLabel comes after it, because on a seat with a
// heap image that call may hide the background again. The stack stays hidden while the hand name
// is up, as both use the same place.
void User::show() {
    _onDesk = true;
    for (const auto& n : {imgMoneyBg, name->node()}) {
        if (n) {
            n->setVisible(true);
        }
    }
    showMoneyLabel(isMoneyVisible && !(lblCardType && lblCardType->isVisible()));
    setHeadVisible(true);
    setVisible(true);
}

void User::showMoneyLabel(bool on) {
    if (money) {
        money->setVisible(on);
    }
    if (imgMoneyBg && myChipHeap && myChipHeap->hasHeapImage()) {
        imgMoneyBg->setVisible(on);
    }
}

void User::setHeadVisible(bool on) {
    for (const auto& n : {imgHeadBg, std::static_pointer_cast<eng::Node>(_headImg)}) {
        if (n) {
            n->setVisible(on);
        }
    }
}

// The reset runs even for a seat already off the desk. The chip heap is removed after ready(),
// which can bring it up again. The record fields, `uin` among them, are left as they were, so
// isOnDesk is what tells whether the seat is in use.
void User::hide() {
    ready();
    myChipHeap->removeMyselfChipHeap();
    hideOccupyLeave();
    if (_onDesk) {
        _onDesk = false;
        setVisible(false);
        removeMaxCardInfo();
    }
}

bool User::isHeadIconVisible() const {
    return imgHeadBg && imgHeadBg->isVisible();
}

// Only stores the values and draws nothing; the ready() that follows branches on them. An absent
// status becomes 0.
void User::keepSeat(std::optional<int64_t> newStatus, std::optional<int64_t> occupyTime,
                    std::optional<int64_t> occupyStatus) {
    status = newStatus.value_or(0);
    occupy_time = occupyTime;
    occupy_status = occupyStatus;
}

void User::ready() {
    const Desk& desk = deskModel();
    const bool ownSeated = desk._checkUserInList(Desk::myUin());
    // A player who is away without a running seat-keeping, seen by someone seated at the desk,
    // keeps his faded look and hand-name label through the reset, so that the approval text is not
    // wiped at each new hand.
    const bool awayWaiting = status == UserStatus::USER_STATE_OCCUPY_LEAVE &&
                             occupy_status.value_or(0) != OCCUPY_STATUS::OCCUPY_ING && ownSeated;
    if (!awayWaiting) {
        // This also releases the label lock, so it has to come before updateBaseInfo and
        // removeStatus, which leave the labels alone while the lock is on.
        setNormalStatus();
        hideCardType();
    }
    nodeChipFly->removeAllChildren();
    pendingBets_.clear();
    _chip->hideContent();
    removeCards();
    updateBaseInfo();
    removeStatus("other");
    removeTimer();
    stopAllActions();
    removeMaxCardInfo();
    // An away player keeps his portrait. On any other own seat the portrait gives way to the chip
    // heap.
    if (status != UserStatus::USER_STATE_OCCUPY_LEAVE) {
        if (isMine()) {
            setHeadVisible(false);
            myChipHeap->readyChipHeap();
        }
        myChipHeap->setMySelfChipHeapVisible(true);
    }
    imgDoubleSmallPoker->setVisible(false);
    isFaceDown = false;
    imgAllInMy->hide();
    imgAllInOther->hide();
    isShowWaiting = false;
}

// A friend remark goes before the nick. The own seat never falls back to the nick, so without a
// remark its line is empty.
void User::setNameString() {
    if (lockStatus) {
        return;
    }
    std::string text;
    if (const auto& friends = Cache::instance().FriendInfo) {
        text = Util::getFriendRemark(openid, std::nullopt, nlohmann::json(friends->remarklist));
    }
    if (text.empty() && !isMine()) {
        text = nick.value_or("");
    }
    name->update({"nick", text, std::nullopt, false, false});
}

// Puts the nick back after an action label, except for all-in and fold, whose labels stay. The
// status is read from the desk model, not from the seat's copy, which may be older.
void User::resetNameString() {
    if (lockStatus) {
        return;
    }
    const Desk& desk = deskModel();
    const auto it = desk._user.find(uin);
    if (it == desk._user.end()) {
        return;
    }
    const auto s = it->second.status.value_or(0);
    if (s != UserStatus::USER_STATE_ALLIN && s != UserStatus::USER_STATE_GIVEUP) {
        setNameString();
    }
}

// True for the points after the own one up to (total + 1) / 2 + 1. With 9 seats the limit is 6, so
// 2 to 6 are true and 7 to 9 false; with 6 seats it is 4, as the division drops the half.
bool User::isDirectionRight() const {
    return hashIndex <= (total + 1) / 2 + 1 && hashIndex != 1;
}

void User::setStatus(int gameUserStatus) {
    if (lockStatus) {
        return;
    }
    const Desk& desk = deskModel();
    // With reverse_show_cards_order at 1, the shown-cards label is the only one let through, so a
    // late bet or fold label cannot replace it.
    if (desk.reverse_show_cards_order.value_or(0) == 1 &&
        gameUserStatus != GameUserStatus::STATUS_SHOWCARDS) {
        return;
    }
    name->update({"other", "", gameUserStatus, isDirectionRight(), isMine()});
}

void User::removeStatus(const std::string& kind) {
    // The lock covers the action label alone; a call for any other kind goes through.
    if (kind == "other" && lockStatus) {
        return;
    }
    name->removeStatus(kind);
}

// Reads the desk model, so the model must hold the new stack before this is called. For a player
// not seated nothing changes. A missing or unlisted bet type shows the nick, while type 2, for
// example, shows the all-in label.
void User::updateBaseInfo(std::optional<int64_t> betType) {
    const DeskUser* record = seatedRecord();
    if (!record) {
        return;
    }
    switch (betType.value_or(-1)) {
    case 0:
        setStatus(GameUserStatus::STATUS_FOLLOW);
        break;
    case 1:
        setStatus(GameUserStatus::STATUS_ADD);
        break;
    case 2:
        setStatus(GameUserStatus::STATUS_ALLIN);
        break;
    case 3:
        setStatus(GameUserStatus::STATUS_LOOK);
        break;
    default:
        setNameString();
        break;
    }
    updateMoneyLable(record->chips);
}

void User::updateMoneyLable(std::optional<int64_t> chips) {
    const Desk& desk = deskModel();
    const int64_t amount = chips.value_or(0);
    const bool untrusted = amount < 0 || amount > Chip::MAX_AMOUNT;
    if (untrusted) {
        logw("seat " + std::to_string(index) + " asked to show a stack of " + std::to_string(amount) +
                 ": drawn empty",
             TAG);
    }
    if (money) {
        money->setTextColor(eng::Color4B::WHITE);
        const auto sized = Util::rightSizeByNumbers(static_cast<double>(amount), MONEY_WIDTH);
        std::string text = untrusted ? std::string() : sized.text;
        const bool ownSeated = desk._checkUserInList(Desk::myUin());
        // While an away player waits for buy-in approval his stack is blanked, because the
        // approval text stands in its place.
        if (status == UserStatus::USER_STATE_OCCUPY_LEAVE &&
            occupy_status.value_or(0) != OCCUPY_STATUS::OCCUPY_ING && ownSeated &&
            desk.need_buyin_authority.value_or(0) == 1) {
            text.clear();
        }
        if (sized.fontSize) {
            money->setFontSize(static_cast<float>(*sized.fontSize));
        }
        money->setString(text);
        if (imgMoneyBg) {
            const float textWidth = money->getVirtualRendererSize().width;
            const float bgWidth = imgMoneyBg->getContentSize().width;
            // The background only grows here. At 100 wide and scale 1, a text of 80 is over the
            // limit of 70, so the scale becomes 110 / 100 = 1.1; a shorter text later leaves it at
            // 1.1.
            if (bgWidth > 0 && textWidth > bgWidth * imgMoneyBg->getScaleX() - MONEY_BG_PADDING) {
                imgMoneyBg->setScaleX((textWidth + MONEY_BG_PADDING) / bgWidth);
            }
        }
    }
    if (isMine()) {
        myChipHeap->setMySelfChipHeapVisible(status == UserStatus::USER_STATE_OCCUPY_LEAVE ? false
                                                                                           : amount > 0);
        checkAllIn();
    }
    // This comes last so that the waiting text overwrites the amount set above; the hand name is
    // hidden because it would lie over it.
    if (isShowWaiting && money) {
        if (lblCardType) {
            lblCardType->setVisible(false);
        }
        showMoneyLabel(true);
        money->setString(GameTxt::text("string_game_waiting"));
    }
}

void User::setCardTypeText(const std::string& text) {
    if (!lblCardType) {
        return;
    }
    // The layout's font size is read once, before the first change, since later calls would read a
    // size this method had already shrunk.
    if (!cardTypeFontSize_) {
        cardTypeFontSize_ = lblCardType->getFontSize();
    }
    // A seat names its hand on one line: the text table's "Three of\na kind" on two lines in the
    // stack's place shrinks to an unreadable size.
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    // Scale and font go back to the layout's values before measuring, otherwise a long name would
    // leave the next short one small.
    lblCardType->setScale(1);
    lblCardType->setFontSize(cardTypeFontSize_);
    lblCardType->setString(line);
    // It lies on the stack's background: a longer name ("Straight Flush", "Three of a kind") takes a
    // smaller font until it fits inside it.
    const float bgWidth = imgMoneyBg ? imgMoneyBg->getContentSize().width * imgMoneyBg->getScaleX() : 0;
    const float room = (bgWidth > 0 ? bgWidth : node_->getContentSize().width) - 2 * CARD_TYPE_MARGIN;
    float width = lblCardType->getContentSize().width;
    if (width > room && room > 0) {
        // The first guess is proportional: font 24, width 160 and room 116 give 17.4, rounded down
        // to 17. Text width does not follow the font size exactly, so the loop measures again and
        // takes off one at a time while the text is too wide and the size is above the minimum.
        float size = std::floor(cardTypeFontSize_ * room / width);
        lblCardType->setFontSize(size);
        while ((width = lblCardType->getContentSize().width) > room && size > MIN_CARD_TYPE_FONT) {
            lblCardType->setFontSize(--size);
        }
    }
    // The label stands on its centre: half its height fits between that centre and the bottom edge.
    const float heightRoom = 2 * (lblCardType->getPositionY() - CARD_TYPE_MARGIN);
    const float height = lblCardType->getContentSize().height;
    // With the centre at height 14 the room is 2 * (14 - 2) = 24, so a label 30 high is scaled to
    // 0.8. A centre within the margin of the bottom edge gives no room and leaves the scale at 1.
    if (height > heightRoom && heightRoom > 0) {
        lblCardType->setScale(heightRoom / height);
    }
}

void User::showAuthorityIn() {
    if (lblCardType) {
        setCardTypeText(GameTxt::text("authority_takeseattxt"));
        // The label is faded here because setStopStatus does not include it among the nodes it
        // dims.
        lblCardType->setOpacity(FADED_OPACITY);
        lblCardType->setVisible(true);
    }
    showMoneyLabel(false);
}

// Opacity is set on each listed node and passing it down is switched off, so the cards and the
// pile keep their own opacity and the listed nodes are not dimmed a second time through their
// parents.
void User::setStopStatus() {
    for (const auto& seat : {std::static_pointer_cast<eng::Node>(shared_from_this()), node_}) {
        seat->setOpacity(FADED_OPACITY);
        seat->setCascadeOpacityEnabled(false);
    }
    for (const auto& n : {name->node(), std::static_pointer_cast<eng::Node>(money), imgHeadBg,
                          std::static_pointer_cast<eng::Node>(_headImg)}) {
        if (n) {
            n->setOpacity(FADED_OPACITY);
        }
    }
}

// Undoes setStopStatus over the same nodes, so a node added to one list belongs in the other too.
// It also releases the label lock.
void User::setNormalStatus() {
    lockStatus = false;
    for (const auto& n : {name->node(), std::static_pointer_cast<eng::Node>(money), imgHeadBg,
                          std::static_pointer_cast<eng::Node>(_headImg)}) {
        if (n) {
            n->setOpacity(255);
        }
    }
    for (const auto& seat : {std::static_pointer_cast<eng::Node>(shared_from_this()), node_}) {
        seat->setOpacity(255);
        seat->setCascadeOpacityEnabled(true);
    }
}

// Adding half the size is right because the seat is anchored at its lower left corner: a seat of
// 100 by 120 at 300, 40 has its centre at 350, 100.
eng::Vec2 User::getCenPos() const {
    const eng::Size size = getContentSize();
    return {getPositionX() + size.width / 2, getPositionY() + size.height / 2};
}

eng::Vec2 User::getCenterPosition() const {
    return getCenPos();
}

// Worked out at each call, so it stays right after the seat has been moved.
eng::Vec2 User::topCentre() const {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return node_->convertToNodeSpace({win.width / 2, win.height});
}

// The hooks have empty bodies rather than being pure because plain User seats are created too, and
// init calls the first of them on every seat.
void User::initFoldTipAndMaster() {}
void User::setCardListener() {}
void User::setCardMovedEnabled(bool) {}
void User::setMoveFoldWidgetVisible(bool) {}
void User::myselfReady() {}
void User::moveChipToPosition(int) {}
void User::setFoldTipVisible(bool) {}

} // namespace table
