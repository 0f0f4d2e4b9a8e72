/*
 * Compares the client's desk with the fingerprint that comes with a push, and holds the left-card
 * record, the status setters and the emptying of the model. For a check, the command decides which
 * parts count, the seated users are collected and sorted by seat, and a text is written from them,
 * the community cards and the total. The MD5 digits of that text are then compared with the
 * server's. The push must already be applied to the model, since the text is built from the
 * current state.
 */
#include "cache/Desk.h"
#include "cache/DeskProps.h"
#include "framework/log/Log.h"
#include "native/konative/KoNative.h"
#include "res/config/CMD.h"

#include <algorithm>
#include <charconv>

using native::pb::MessageReader;

Desk::CheckContent Desk::getMD5CheckContent(int cmd, std::optional<int64_t> leaveOut) const {
    CheckContent content;
    fillMD5CheckContent(cmd, leaveOut, content);
    return content;
}

// Resets the caller's buffer first, because the judge passes the same one for every push. Users
// are collected whatever the command is; the three flags decide what the text later shows.
void Desk::fillMD5CheckContent(int cmd, std::optional<int64_t> leaveOut, CheckContent& content) const {
    content.users.clear();
    content.withUsers = content.withCards = content.withTotal = false;
    switch (cmd) {
    case CMD::INPUT_GAME_EVT:
    case CMD::SIT_DOWN_EVT:
    case CMD::STAND_UP_RESPONSE_EVT:
    case CMD::GAME_STAR_EVT:
    case CMD::EXIT_RESPONSE_EVT:
        content.withUsers = content.withTotal = true;
        break;
    case CMD::OPEN_SHARE_CARDS_EVT:
    case CMD::GIVEUP_RESPONSE_EVT:
    case CMD::FOLLOW_RESPONSE_EVT:
        content.withUsers = content.withCards = content.withTotal = true;
        break;
    // Any other command leaves all three flags false, so its text is just the two separators,
    // "||".
    default:
        break;
    }
    content.users.reserve(_currentList.size());
    for (const int64_t uin : _currentList) {
        // Lets a check ignore one uin that is still in the seated list.
        if (leaveOut && uin == *leaveOut) {
            continue;
        }
        const auto it = _user.find(uin);
        // A seated uin without a record: an empty entry, so the text cannot be built.
        if (it == _user.end()) {
            content.users.push_back({});
        } else {
            const DeskUser& u = it->second;
            content.users.push_back({u.uin, u.seatid, u.status, u.chips});
        }
    }
    // By seat, equal seats in seated order: an insertion sort, as a desk seats at most a few players.
    auto& users = content.users;
    // A missing seat sorts as 0, so it comes first. Seats 5, 2, none end as none, 2, 5. The strict
    // comparison is what keeps equal seats in their order.
    for (size_t i = 1; i < users.size(); ++i) {
        const CheckUser u = users[i];
        size_t j = i;
        for (; j > 0 && u.seatid.value_or(0) < users[j - 1].seatid.value_or(0); --j) {
            users[j] = users[j - 1];
        }
        users[j] = u;
    }
}

std::optional<std::string> Desk::getMD5CheckString(const CheckContent& content) const {
    std::string text;
    if (!writeMD5CheckString(content, text)) {
        return std::nullopt;
    }
    return text;
}

// Users are written as uin&status&chips and joined by commas, then come the cards joined by &,
// then the total, with a bar between the parts. Users 7 (status 1, chips 500) and 9 (status 2,
// chips 300), cards 12 and 25 and total 80 give "7&1&500,9&2&300|12&25|80". Both bars are written
// even when a part is left out.
bool Desk::writeMD5CheckString(const CheckContent& content, std::string& text) const {
    // Written in place into room for the longest text (each number at most 20 characters and one
    // separator), then cut to its length: no append of its own per number.
    constexpr size_t kNumber = 21;
    // Counts every part whether or not its flag is set. Two users and five cards reserve 126 + 105
    // + 21 + 2 = 254 characters. A new number or separator in the text must be added here too, as
    // the writes below do not check the end.
    text.resize(3 * kNumber * content.users.size() + kNumber * _share_cards.size() + kNumber + 2);
    char* out = text.data();
    // Twenty characters hold any `int64_t`, the lowest value with its minus sign included, so the
    // conversion cannot run out of room.
    const auto number = [&out](int64_t v) { out = std::to_chars(out, out + 20, v).ptr; };
    if (content.withUsers) {
        bool first = true;
        for (const auto& u : content.users) {
            // Tests for presence, not value: chips of 0 are written as "0".
            if (!u.uin || !u.status || !u.chips) {
                text.clear();
                return false;
            }
            if (!first) {
                *out++ = ',';
            }
            number(*u.uin);
            *out++ = '&';
            number(*u.status);
            *out++ = '&';
            number(*u.chips);
            first = false;
        }
    }
    *out++ = '|';
    if (content.withCards) {
        for (size_t i = 0; i < _share_cards.size(); ++i) {
            if (i) {
                *out++ = '&';
            }
            number(_share_cards[i]);
        }
    }
    *out++ = '|';
    // A total of 0 is written as "0", while an empty total leaves nothing after the last bar.
    if (content.withTotal && total_chips) {
        number(*total_chips);
    }
    text.resize(static_cast<size_t>(out - text.data()));
    return true;
}

bool Desk::judgeMD5Checksum(int cmd, std::optional<std::string_view> fingerprint,
                            std::optional<int64_t> leaveOut) const {
    if (!fingerprint || fingerprint->empty()) {
        loge("push " + std::to_string(cmd) + " carries no fingerprint", TAG);
        return true;
    }
    if (isGameSettling) {
        return true;
    }
    const std::string_view whole = *fingerprint;
    const size_t hash = whole.find('#');
    // Without a '#', `find` gives `npos` and the whole fingerprint is the digest. Anything after
    // the '#' serves only the log message on a mismatch.
    const std::string_view serverDigest = whole.substr(0, hash);
    // Every push is judged: the content and the text are built into buffers kept for the next one.
    thread_local CheckContent content;
    thread_local std::string text;
    fillMD5CheckContent(cmd, leaveOut, content);
    if (!writeMD5CheckString(content, text)) {
        loge("the check text of push " + std::to_string(cmd) + " cannot be built: counted as matching", TAG);
        return true;
    }
    const auto digits = native::KoNative::md5Digits(text);
    const std::string_view digest(digits.data(), digits.size());
    if (digest == serverDigest) {
        return true;
    }
    const std::string_view serverText =
        hash == std::string_view::npos ? std::string_view() : whole.substr(hash + 1);
    loge("fingerprint mismatch on push " + std::to_string(cmd) + ": server " + std::string(serverDigest) +
             ", client " + std::string(digest) + ", client text " + text + ", server text " +
             std::string(serverText) + "\n" + Log::stackTrace(),
         TAG);
    return false;
}

// Builds the record apart and then replaces the old one whole, so no users or formations of an
// earlier push remain.
void Desk::updateCheckLeftCardInfo(const Reader& msg) {
    DeskLeftCardsInfo info;
    info.share_cards = deskprops::ints(msg, "share_cards");
    info.uin = msg.getInt("uin");
    for (int i = 0; i < msg.count("user_cards"); ++i) {
        const Reader u = msg.getMessage("user_cards", MessageReader::at(i));
        DeskLeftCardUser entry{u.getInt("uin"), u.getInt("seatid"), {}, deskprops::ints(u, "cards")};
        for (int k = 0; k < u.count("formations"); ++k) {
            const Reader f = u.getMessage("formations", MessageReader::at(k));
            entry.formations.push_back({f.getInt("share_cards_num"), f.getInt("cards_formation")});
        }
        info.user_cards.push_back(std::move(entry));
    }
    leftCardsInfo = std::move(info);
    isShowLeftCard = true;
}

// Reaches any known user, seated or not, whereas `setUsersStatus` changes the seated ones only.
void Desk::updateStatusByUin(std::optional<int64_t> uin, std::optional<int64_t> newStatus) {
    if (!uin && !newStatus) {
        return;
    }
    if (DeskUser* rec = getUserWithUinInAll(uin)) {
        rec->status = newStatus;
    }
}

void Desk::setUsersStatus(int64_t newStatus) {
    for (DeskUser* rec : getUserList()) {
        rec->status = newStatus;
    }
}

// Drops the records and the seated list together, as a seated uin without a record would keep the
// check text from being built. Pointers obtained from the user getters are invalid afterwards.
// Desk fields such as `roomid` and `total_chips` keep their values.
void Desk::remove() {
    _user.clear();
    _currentList.clear();
    _result.clear();
    _share_cards.clear();
    _winners.clear();
    play_info = {};
    op_user.reset();
    riskNormalInfo.reset();
    isGameSettling = false;
}
