// Desk: the table's services beside the betting: chat, cards shown after a hand, the paid rest of
// the board, the time bank, seat keeping, the straddle setting, and what the buy-in popup and the
// desk information layer ask for.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "src/res/config/CMD.h"
#include "src/res/config/ChatContent.h"

#include <algorithm>
#include <cmath>

namespace srv {

using nlohmann::json;

namespace {
// Counted in bytes, so text in multi-byte characters reaches the limit with fewer characters.
constexpr std::size_t kMaxChatBytes = 1000;
constexpr const char* kBotText = "Nice hand!";
} // namespace

// Players with a seat may chat, and the room owner may even while watching. The test for a
// positive `masterUin` keeps a desk without an owner from matching anybody.
bool Desk::mayChat(std::int64_t uin) const {
    const Member* m = member(uin);
    return m && (m->seat >= 0 || (options_.masterUin > 0 && uin == options_.masterUin));
}

// Emojis are open to every member, watchers included; only text depends on `mayChat`. Nothing is
// pushed unless all checks pass.
int Desk::chat(std::int64_t uin, int contentType, const std::string& content) {
    const Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (content.empty() || content.size() > kMaxChatBytes) {
        return kErrBadBody;
    }
    switch (static_cast<ChatContentType>(contentType)) {
    case ChatContentType::Emoji:
        if (ChatEmoji::number(content) == 0) {
            return kErrBadBody;
        }
        break;
    case ChatContentType::Text:
        if (!mayChat(uin)) {
            return kErrChatNotAllowed;
        }
        break;
    case ChatContentType::Voice:
        // A clip reaches the desk only through the web host's upload, which names the file: an
        // address sent here would make every client fetch whatever it points at.
        return kErrChatNotAllowed;
    default:
        return kErrBadBody;
    }
    pushChat(*m, contentType, content);
    return kOk;
}

// Voice clips enter here instead of through `chat`, under the same right to speak as a text, and
// go out by the same push.
int Desk::voiceChat(std::int64_t uin, const std::string& url) {
    const Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (!mayChat(uin)) {
        return kErrChatNotAllowed;
    }
    pushChat(*m, static_cast<int>(ChatContentType::Voice), url);
    return kOk;
}

void Desk::setBotChat(int everyHands, std::string clipUrl) {
    // A negative count becomes 0, which `chatAfterHand` takes as bot chat turned off.
    botChatEvery_ = std::max(everyHands, 0);
    botClipUrl_ = std::move(clipUrl);
}

void Desk::pushChat(const Member& from, int contentType, const std::string& content) {
    const json body = {
        {"op_uin", from.profile.uin}, {"content_type", contentType},       {"content", content},
        {"nick", from.profile.nick},  {"portrait", from.profile.portrait}, {"gender", from.profile.sex}};
    pushAll(CMD::CHAT_NOTICE_EVT, "EvtChatNotice", [&](std::int64_t) { return body; });
}

void Desk::chatAfterHand() {
    // The test for 0 must come first, as it also guards the modulo. With a value of 3 the bots
    // talk after hands 3, 6, 9 and so on.
    if (botChatEvery_ <= 0 || handsPlayed_ % botChatEvery_ != 0) {
        return;
    }
    std::vector<const Member*> bots;
    for (const Member* m : seatedMembers()) {
        if (m->profile.bot) {
            bots.push_back(m);
        }
    }
    if (bots.empty()) {
        return;
    }
    // `botChats_` picks both the bot and the emoji in rotation: with three bots, a count of 4
    // gives index 1. The emoji number gets 1 added because 0 stands for no emoji.
    const Member& bot = *bots[static_cast<std::size_t>(botChats_) % bots.size()];
    pushChat(bot, static_cast<int>(ChatContentType::Text), kBotText);
    pushChat(bot, static_cast<int>(ChatContentType::Emoji),
             ChatEmoji::name(botChats_ % ChatEmoji::kEmojiCount + 1));
    if (!botClipUrl_.empty()) {
        pushChat(bot, static_cast<int>(ChatContentType::Voice), botClipUrl_);
    }
    // Raised only when a bot has talked, so hands without a seated bot do not use up a turn in the
    // rotation.
    ++botChats_;
}

int Desk::showCards(std::int64_t uin, std::optional<int> card1, std::optional<int> card2) {
    if (!member(uin)) {
        return kErrNotAtDesk;
    }
    // Between a result and the next deal, and only the player's own cards of that hand.
    const HandPlayer* p = lastHand_ && !handRunning() ? lastHand_->player(uin) : nullptr;
    if (!p) {
        return kErrCannotShow;
    }
    std::vector<int> cards;
    // Either card may be missing. One wrong card, or the same card twice, refuses the whole
    // request before anything is pushed or recorded.
    for (const auto& c : {card1, card2}) {
        if (!c) {
            continue;
        }
        if ((*c != p->cards[0] && *c != p->cards[1]) || std::count(cards.begin(), cards.end(), *c)) {
            return kErrCannotShow;
        }
        cards.push_back(*c);
    }
    if (cards.empty()) {
        return kErrCannotShow;
    }
    // The hand type goes with both cards only: one card shown tells no more than itself.
    const auto& board = lastHand_->board();
    const int type = cards.size() == 2 ? formation(*p, board, board.size()) : 0;
    const json body = {{"user_cards", {{{"uin", uin}, {"cards", cards}, {"max_card_type", type}}}}};
    pushAll(CMD::SHOW_CARDS_EVT, "EvtShowCards", [&](std::int64_t) { return body; });
    // The record keeps the cards of the latest call: showing one card and then the other leaves
    // only the second in the row.
    records_.shownAfter(roundId_, uin, cards);
    return kOk;
}

int Desk::setShowCards(std::int64_t uin, bool show) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    m->showAlways = show;
    return kOk;
}

int Desk::openRestOfBoard(std::int64_t uin) {
    if (!member(uin)) {
        return kErrNotAtDesk;
    }
    // Once per hand that ended before the river, for a player dealt in, until the next deal.
    const HandPlayer* p = lastHand_ && !handRunning() && !restShown_ ? lastHand_->player(uin) : nullptr;
    if (!p || lastHand_->board().size() >= 5) {
        return kErrNoRestCards;
    }
    // Payment comes after the other refusals and before `restShown_` is set, so a player short of
    // gold pays nothing and leaves the offer open. The flag belongs to the desk: once one player
    // has paid, the others are refused for this hand.
    if (!host_.takeGold(uin, options_.showRestPrice)) {
        return kErrNotEnoughGold;
    }
    restShown_ = true;
    const std::vector<int> board = lastHand_->wholeBoard();
    json formations = json::array();
    // One entry for each stage from the flop on, so a whole board of five gives the payer's hand
    // type with 3, 4 and 5 cards.
    for (std::size_t n = 3; n <= board.size(); ++n) {
        formations.push_back({{"share_cards_num", n}, {"cards_formation", formation(*p, board, n)}});
    }
    const json body = {{"share_cards", board},
                       {"uin", uin},
                       {"user_cards",
                        {{{"uin", uin},
                          {"seatid", p->seatid},
                          {"cards", {p->cards[0], p->cards[1]}},
                          {"formations", formations}}}}};
    pushAll(CMD::CMD_OPENREST_SHARECARDS_NOTIFY, "EvtOpenrestSharecardsNotify",
            [&](std::int64_t) { return body; });
    return kOk;
}

int Desk::callTime(std::int64_t uin) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (options_.callTime <= 0) {
        return kErrNoCallTime;
    }
    // `due_` is the deadline of whatever the desk waits for now, so it may be extended only while
    // that is this player's own turn.
    if (!handRunning() || wait_ != Wait::Turn || turnUin_ != uin) {
        return kErrNotYourTurn;
    }
    if (m->callTimes >= DeskOptions::kCallTimeUses) {
        return kErrCallTimeUsedUp;
    }
    const auto use = static_cast<std::size_t>(m->callTimes);
    // Each use has its own price as far as the list goes. With prices 10 and 20, the third use
    // costs `callTimePrice`.
    const std::int64_t price =
        use < options_.callTimePrices.size() ? options_.callTimePrices[use] : options_.callTimePrice;
    if (!host_.takeGold(uin, price)) {
        return kErrNotEnoughGold;
    }
    ++m->callTimes;
    m->callTimeUsing = true;
    // The time is added to what is left, not started afresh: 3.4 seconds left and 20 bought give
    // 23.4, sent as 24 because the push rounds up.
    due_ += options_.callTimeSeconds;
    const json body = {{"uin", uin},
                       {"last_time", static_cast<int>(std::ceil(due_ - now_))},
                       {"call_time_count", m->callTimes}};
    pushAll(CMD::CMD_USER_USE_CALL_TIME_EVT, "EvtUserUseCallTime", [&](std::int64_t) { return body; });
    return kOk;
}

// Action 1 asks to keep the seat while the player is away, and action 0 brings him back. `keep`
// goes from None to Kept at once, or by way of Asked when he is in a running hand.
int Desk::occupySeat(std::int64_t uin, int action) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (m->seat < 0 || m->keep == Member::Keep::Approval) {
        return kErrNotSeated;
    }
    if (action == 0) {
        m->missedTurns = 0; // back at the seat: the turns let run out while away no longer count
        // Only a kept seat was announced to the table, so only its return is pushed and may let a
        // hand start. A request still in Asked is withdrawn silently.
        if (m->keep == Member::Keep::Kept) {
            m->keep = Member::Keep::None;
            pushOccupy(*m, 0);
            tryStartHand();
        }
        m->keep = Member::Keep::None;
        return kOk;
    }
    if (action != 1) {
        return kErrBadBody;
    }
    // Asking again changes nothing. In particular it does not move `keptUntil`, so a player cannot
    // stretch his time away by repeating the request.
    if (m->keep != Member::Keep::None) {
        return m->keep == Member::Keep::Asked ? kErrOccupyDelayed : kOk;
    }
    // The player must be able to pay one big blind and the ante: with 100 and 20 he needs 120.
    // Chips bought but still pending count.
    if (chipsOf(*m) + m->pending < options_.bigBlind + options_.ante) {
        return kErrOccupyNoChips;
    }
    if (inHand(*m) && handRunning()) {
        m->keep = Member::Keep::Asked; // kept when this hand is over
        return kErrOccupyDelayed;
    }
    keepSeat(*m);
    return kOk;
}

void Desk::keepSeat(Member& m) {
    m.keep = Member::Keep::Kept;
    // The deadline is fixed here once, and `endKeptSeats` takes the seat when `now_` reaches it.
    m.keptUntil = now_ + timing_.keepSeconds;
    readyNoLonger(m);
    pushOccupy(m, 1);
}

void Desk::endKeptSeats() {
    // The uins are gathered first so that no loop over `members_` is running while `loseSeat`
    // changes the desk. Each member is then looked up again, in case an earlier loss removed him.
    std::vector<std::int64_t> ended;
    for (const auto& [uin, m] : members_) {
        if (m.keep == Member::Keep::Kept && now_ >= m.keptUntil) {
            ended.push_back(uin);
        }
    }
    for (auto uin : ended) {
        if (Member* m = member(uin)) {
            loseSeat(*m, StandUpReason::Other);
        }
    }
}

int Desk::setStraddle(std::int64_t uin, bool straddle) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (!options_.straddle) {
        return kErrNoStraddle;
    }
    // Taken when the window closes; kept for the hands after.
    m->straddle = straddle;
    return kOk;
}

json Desk::supplyInfo(std::int64_t uin) const {
    const Member* m = member(uin);
    // Pending chips count as held, so the popup does not offer them twice. With a maximum of 2000
    // and 1500 held it offers 500; a player above the maximum gets 0, not a negative number.
    // Somebody who is not a member holds 0 and sees the full maximum.
    const std::int64_t held = m ? chipsOf(*m) + m->pending : 0;
    return {{"user_gold", host_.gold(uin)},
            {"user_chips", held},
            {"max_supplement", std::max<std::int64_t>(0, options_.carryMax() - held)},
            {"extra_desc", ""}};
}

json Desk::exchangeConfig() const {
    return {{"carry_min", options_.carryMin()},
            {"carry_max", options_.carryMax()},
            {"carry_limit", options_.carryUnit},
            {"service_rate", options_.serviceRate}};
}

json Desk::deskInfo(std::int64_t receiver) const {
    return {{"need_buyin_authority", options_.needAuthority},
            {"need_enter_authority", options_.needEnterAuthority},
            {"carry_min", options_.carryMin()},
            {"carry_max", options_.carryMax()},
            {"cm_data", customizeInfo(receiver)}};
}

json Desk::statistics(const std::string& knownUuid) const {
    std::vector<DeskRecords::Attendee> here;
    for (const auto& [uin, m] : members_) {
        // Bots have no connection of their own to lose, so they are reported as present whatever
        // `present` says. Pending chips are included because a buy-in would otherwise look like a
        // loss until they arrive.
        here.push_back({m.profile, m.seat >= 0, m.present || m.profile.bot, chipsOf(m) + m.pending});
    }
    return records_.statistics(knownUuid, remainTime(), here);
}

std::optional<json> Desk::handRecord(std::optional<std::int64_t> roundId, std::int64_t receiver) const {
    return records_.record(roundId, receiver);
}

} // namespace srv
