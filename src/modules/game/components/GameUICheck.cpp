/*
 * Compares the table's widgets with the desk model and records differences as a code and a text.
 * `checkUI` takes fresh widget pointers from the view, empties the findings of the previous run,
 * runs the one check that fits the requested kind and returns whether a fatal code came up. The
 * checks read the model, send findings through `report`, and some also redraw or correct the
 * widget. Findings and the fatal flag last until the next run.
 */
#include "modules/game/components/GameUICheck.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/GameConstants.h"
#include "common/Util.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameView.h"
#include "modules/game/components/DeskCards.h"
#include "modules/game/components/TotalChipsLabel.h"
#include "modules/game/components/user/MySelfUser.h"
#include "res/config/GameStatus.h"

#include <algorithm>
#include <array>

namespace table {

namespace {

// Codes that make `checkUI` return true; others are recorded and logged without that effect.
constexpr std::array<int, 8> kFatal = {1001, 2001, 3001, 2002, 3004, 3003, 3005, 3006};

// Falls back to the plain number for a value that has no description.
std::string cardName(int64_t value) {
    return Util::getCardDescription(static_cast<int>(value)).value_or(std::to_string(value));
}

std::string number(std::optional<int64_t> v) {
    return v ? std::to_string(*v) : "nil";
}

const char* yes(bool on) {
    return on ? "true" : "false";
}

} // namespace

GameUICheck::GameUICheck(std::weak_ptr<GameView> view, std::vector<std::string> components)
    : view_(std::move(view)), components_(std::move(components)) {}

bool GameUICheck::isFatal(int code) {
    return std::find(kFatal.begin(), kFatal.end(), code) != kFatal.end();
}

// Drops the old pointers first, so a view that is gone leaves the widgets empty instead of stale.
// A name counts just at its own position: "myself" is accepted as the fourth entry and nowhere
// else. A miss is logged here, and the check that needs the widget decides whether it becomes a
// finding.
void GameUICheck::refresh() {
    total_chips.reset();
    chip_heaps.reset();
    user_widgets.clear();
    myself_widget.reset();
    desk_cards.reset();
    const auto view = view_.lock();
    // The names say which field of the view is which; the position says its role.
    for (std::size_t role = 0; role < 5; ++role) {
        const std::string name = role < components_.size() ? components_[role] : std::string();
        bool found = false;
        if (view) {
            if (name == "totalTipsL" && role == 0) {
                total_chips = view->totalTipsL;
                found = total_chips != nullptr;
            } else if (name == "_deskChipHeaps" && role == 1) {
                chip_heaps = view->_deskChipHeaps;
                found = chip_heaps != nullptr;
            } else if (name == "_rightUsers" && role == 2) {
                user_widgets = view->_rightUsers;
                found = !user_widgets.empty();
            } else if (name == "myself" && role == 3) {
                myself_widget = view->myself;
                found = myself_widget != nullptr;
            } else if (name == "_deskCards" && role == 4) {
                desk_cards = view->_deskCards;
                found = desk_cards != nullptr;
            }
        }
        if (!found) {
            loge("no such components: view." + name, TAG);
        }
    }
}

// The log gets the full text. `recorded`, when given, replaces it in the findings, which keeps
// card values out of them. Once set, the fatal flag stays up for the rest of the run.
void GameUICheck::report(int code, const std::string& text, const std::string* recorded) {
    errors_.push_back({code, recorded ? *recorded : text});
    loge(text, TAG);
    if (isFatal(code)) {
        fatal_error = true;
    }
}

// The result says whether a fatal code came up, not whether the table matched: a run with lesser
// findings returns false, and so does a skipped one.
bool GameUICheck::checkUI(int kind) {
    refresh();
    errors_.clear();
    fatal_error = false;
    const Desk& desk = deskModel();
    // The range test relies on no unrelated kind being numbered between these two constants.
    const bool handKind =
        kind >= GameConstants::CHECKUI_SHARE_CARDS && kind <= GameConstants::CHECKUI_OTHER_HANDCARDS;
    const bool inHand = desk.status.value_or(0) == GameStatus::GAME_STATE_INGAME;
    // Seats are checked whatever the desk's status; the kinds for cards and chips need a hand in
    // play.
    if (kind != GameConstants::CHECKUI_USERS && !(handKind && inHand)) {
        logd("不需要校验", TAG);
        return false;
    }
    switch (kind) {
    case GameConstants::CHECKUI_USERS:
        checkUsers(desk);
        break;
    case GameConstants::CHECKUI_SHARE_CARDS:
        checkShareCards(desk);
        break;
    case GameConstants::CHECKUI_HANDCARDS:
        checkHandCards(desk);
        break;
    case GameConstants::CHECKUI_CHIPS:
        checkChips(desk);
        break;
    case GameConstants::CHECKUI_OTHER_HANDCARDS:
        checkOtherHandCards(desk);
        break;
    default:
        break;
    }
    logd("[" + GameConstants::getUICheckTypeDescription(kind) +
             (errors_.empty() ? "] 验证成功" : "] 验证失败"),
         TAG);
    return fatal_error;
}

void GameUICheck::checkShareCards(const Desk& desk) {
    if (!desk_cards) {
        report(ERRCODE_LACK_SHARECARDS, "公共牌无法检测, 找不到组件: 桌牌");
        return;
    }
    // Lines the model up with `DeskCards::getValue`, which returns cards in key order: the board,
    // then each run's first and second card. A flop and two full runs expect 3 + 2 + 2 = 7 values.
    std::vector<int64_t> expected = desk.getShareCards();
    std::vector<std::vector<int64_t>> runs;
    for (const auto& board : desk.multi_cards) {
        std::vector<int64_t> run;
        for (const auto& card : {board.card1, board.card2}) {
            if (card) {
                expected.push_back(*card);
                run.push_back(*card);
            }
        }
        // An empty run is kept too, because the number of runs decides which of them lies above,
        // below or on the row.
        runs.push_back(run);
    }
    const std::vector<int> shown = desk_cards->getValue();
    bool wrong = false;
    if (shown.size() != expected.size()) {
        report(ERRCODE_SHARECARDS_NUM, "公共牌数量错误. 缓存=" + std::to_string(expected.size()) +
                                           ", 显示=" + std::to_string(shown.size()));
        wrong = true;
    } else {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::string position = std::to_string(i + 1);
            if (shown[i] != expected[i]) {
                report(ERRCODE_SHARECARDS_VALUE, "公共牌显示错误. 第" + position + "张牌, 缓存=" +
                                                     cardName(expected[i]) + ", 显示=" + cardName(shown[i]));
                wrong = true;
                // After one wrong card the rest is not compared; the repair redraws the whole
                // board.
                break;
            }
            logd("桌牌[" + position + "]" + cardName(shown[i]) + "对应正确", TAG);
        }
    }
    if (wrong && UI_REPAIR) {
        desk_cards->setValue(desk.getShareCards(), runs);
    }
}

void GameUICheck::checkHandCards(const Desk& desk) {
    if (!myself_widget) {
        report(ERRCODE_LACK_MYSELF, "用户无法检测, 找不到组件: 我本人");
        return;
    }
    const DeskUser* me = desk.getUserByUin(Desk::myUin());
    if (!me || !UserStatus::holdsCards(static_cast<int>(me->status.value_or(0)))) {
        logd("我本人不在游戏中，无需校验手牌", TAG);
        return;
    }
    const auto& cards = desk.play_info.cards;
    // Without exactly two cards in the model there is no hand to compare with or redraw from, so
    // this ends without a repair.
    if (cards.size() != 2) {
        report(ERRCODE_HANDCARDS_DATA, "用户本人的手牌的缓存数据不全");
        return;
    }
    // Cards on their way in show their backs until they land (and none before the deal reaches the
    // seat): a check at the own turn while the deal still flies compares a picture in passing.
    if (myself_widget->isBeingDealt()) {
        logd("我的手牌还在发牌中，这次不校验", TAG);
        return;
    }
    const auto shown = myself_widget->getHandCardsValue();
    if (!shown) {
        report(ERRCODE_HANDCARDS_RENDER, "用户本人的手牌不见了");
        if (UI_REPAIR) {
            myself_widget->repairCards();
        }
        return;
    }
    const int64_t a = shown->first, b = shown->second;
    // The order of the two cards doesn't matter: 10 and 20 in the model match 20 and 10 on the
    // table.
    if (!((a == cards[0] && b == cards[1]) || (a == cards[1] && b == cards[0]))) {
        // The values go to the local log only, never into the recorded findings.
        static const std::string recorded = "用户本人的手牌和缓存不一致";
        report(ERRCODE_HANDCARDS_VALUES,
               recorded + ". 缓存=" + std::to_string(cards[0]) + "," + std::to_string(cards[1]) +
                   "; 显示=" + std::to_string(a) + "," + std::to_string(b),
               &recorded);
        if (UI_REPAIR) {
            // A card widget is there but shows another card: draw both again from the model.
            User::GiveCard redraw;
            redraw.noanimation = true;
            myself_widget->giveCard(redraw);
        }
        return;
    }
    logd("我的手牌正常: " + cardName(a) + " " + cardName(b), TAG);
}

// Compares nothing: it asks the visible widget of each other player in the hand to repair its own
// cards. The one finding it can report is that there are no seat widgets.
void GameUICheck::checkOtherHandCards(const Desk& desk) {
    if (user_widgets.empty()) {
        report(ERRCODE_LACK_USERS, "用户无法检测, 找不到组件: 用户");
        return;
    }
    const auto me = Desk::myUin();
    for (const DeskUser* user : desk.getUserList()) {
        if (!user->uin || user->uin == me || user->status.value_or(0) != UserStatus::USER_STATE_INGAME) {
            continue;
        }
        for (const auto& [index, widget] : user_widgets) {
            if (widget && widget->isVisible() && widget->uin == *user->uin) {
                widget->repairCards();
                break;
            }
        }
    }
}

// Works in five passes: shown but gone, seated but not shown, wrong seat number, the own seat, and
// stray timers. A hidden widget counts as not shown in each of them.
void GameUICheck::checkUsers(const Desk& desk) {
    if (user_widgets.empty()) {
        report(ERRCODE_LACK_USERS, "用户无法检测, 找不到组件: 用户");
        return;
    }
    const auto me = Desk::myUin();
    const std::vector<const DeskUser*> seated = desk.getUserList();
    // An empty `uin` never equals a number, so a model entry without one matches no widget.
    const auto isSeated = [&](int64_t uin) {
        return std::any_of(seated.begin(), seated.end(), [&](const DeskUser* u) { return u->uin == uin; });
    };
    const auto shownFor = [&](int64_t uin) -> std::shared_ptr<User> {
        for (const auto& [index, widget] : user_widgets) {
            if (widget && widget->isVisible() && widget->uin == uin) {
                return widget;
            }
        }
        return nullptr;
    };
    for (const auto& [index, widget] : user_widgets) {
        if (widget && widget->isVisible() && !isSeated(widget->uin)) {
            report(ERRCODE_MORE_USERS, "已经离桌的用户被显示出来了. uin=" + std::to_string(widget->uin));
            if (UI_REPAIR) {
                widget->hide();
            }
        }
    }
    for (const DeskUser* user : seated) {
        // The own player is left out here because the own seat has its own widget and its own pass
        // below.
        if (user->uin && user->uin != me && !shownFor(*user->uin)) {
            report(ERRCODE_LESS_USERS, "已经坐下的玩家没有显示出来. uin=" + std::to_string(*user->uin));
        }
    }
    for (const DeskUser* user : seated) {
        // Without a shown widget there is no seat number to compare.
        const auto widget = user->uin ? shownFor(*user->uin) : nullptr;
        if (widget && widget->seatid != user->seatid) {
            report(ERRCODE_USER_SEATS, "用户的座位号对应不上. uin=" + std::to_string(*user->uin) +
                                           ", 实际座位=" + number(user->seatid) +
                                           ", 显示座位:" + number(widget->seatid));
        }
    }
    if (myself_widget) {
        // With no own `uin` the model side counts as not seated, so a visible own seat is then
        // reported.
        const bool inModel = me && isSeated(*me);
        const bool shown = myself_widget->isVisible();
        // The seat number is compared just when both sides agree that the player is seated; a
        // wrong visibility is reported alone.
        if (shown != inModel) {
            report(ERRCODE_MYSELF_WRONG, std::string("我本人的显示不正确. 缓存中是否在桌子上=") +
                                             yes(inModel) + ", 实际上是否在桌子上=" + yes(shown));
        } else if (inModel) {
            const DeskUser* own = desk.getUserByUin(me);
            if (own && own->seatid != myself_widget->seatid) {
                report(ERRCODE_MYSELF_SEAT, "我本人的seatid不正确. 缓存中=" + number(own->seatid) +
                                                ", 实际上=" + number(myself_widget->seatid));
            }
        }
    }
    for (const auto& [index, widget] : user_widgets) {
        // When the model names nobody to act, `next_uin` is empty and differs from each widget's
        // `uin`, so a timer on any visible seat counts as stray.
        if (widget && widget->isVisible() && desk.next_uin != widget->uin && widget->existTimer()) {
            report(ERRCODE_CURRENT_OP,
                   "用户不是当前的操作者，但是有timer显示. uin=" + std::to_string(widget->uin) +
                       ", next_uin=" + number(desk.next_uin));
            if (UI_REPAIR) {
                widget->removeTimer();
            }
        }
    }
}

void GameUICheck::checkChips(const Desk& desk) {
    if (!total_chips) {
        report(ERRCODE_LACK_CHIPTXT, "底池无法检测, 找不到组件: 底池筹码label");
        return;
    }
    // A missing total counts as 0, so a label showing another amount is reported and, with repair
    // on, set to 0.
    const int64_t model = desk.total_chips.value_or(0);
    if (total_chips->getValue() != model) {
        report(ERRCODE_TOTALCHIPS_VALUE,
               "底池数label显示不正确. 显示底池=" + std::to_string(total_chips->getValue()) +
                   ", 实际底池=" + std::to_string(model));
        if (UI_REPAIR) {
            total_chips->setValue(model);
        }
    }
}

} // namespace table
