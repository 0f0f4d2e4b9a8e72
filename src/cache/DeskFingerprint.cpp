#include "cache/Desk.h"
#include "cache/DeskProps.h"
#include "framework/log/Log.h"
#include "native/konative/KoNative.h"
#include "res/config/CMD.h"

#include <algorithm>

using native::pb::MessageReader;

Desk::CheckContent Desk::getMD5CheckContent(int cmd, std::optional<int64_t> leaveOut) const {
    CheckContent content;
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
    default:
        break;
    }
    for (const int64_t uin : _currentList) {
        if (leaveOut && uin == *leaveOut) {
            continue;
        }
        const auto it = _user.find(uin);
        // A seated uin without a record: an empty record, so the text cannot be built.
        content.users.push_back(it == _user.end() ? DeskUser{} : it->second);
    }
    if (content.users.size() > 1) {
        std::stable_sort(
            content.users.begin(), content.users.end(),
            [](const DeskUser& a, const DeskUser& b) { return a.seatid.value_or(0) < b.seatid.value_or(0); });
    }
    return content;
}

std::optional<std::string> Desk::getMD5CheckString(const CheckContent& content) const {
    std::string text;
    if (content.withUsers) {
        bool first = true;
        for (const auto& u : content.users) {
            if (!u.uin || !u.status || !u.chips) {
                return std::nullopt;
            }
            text += (first ? "" : ",") + std::to_string(*u.uin) + "&" + std::to_string(*u.status) + "&" +
                    std::to_string(*u.chips);
            first = false;
        }
    }
    text += "|";
    if (content.withCards) {
        for (size_t i = 0; i < _share_cards.size(); ++i) {
            text += (i ? "&" : "") + std::to_string(_share_cards[i]);
        }
    }
    text += "|";
    if (content.withTotal && total_chips) {
        text += std::to_string(*total_chips);
    }
    return text;
}

bool Desk::judgeMD5Checksum(int cmd, const std::optional<std::string>& fingerprint,
                            std::optional<int64_t> leaveOut) const {
    if (!fingerprint || fingerprint->empty()) {
        loge("push " + std::to_string(cmd) + " carries no fingerprint", TAG);
        return true;
    }
    if (isGameSettling) {
        return true;
    }
    const size_t hash = fingerprint->find('#');
    const std::string serverDigest = fingerprint->substr(0, hash);
    const std::string serverText = hash == std::string::npos ? std::string() : fingerprint->substr(hash + 1);
    const auto text = getMD5CheckString(getMD5CheckContent(cmd, leaveOut));
    if (!text) {
        loge("the check text of push " + std::to_string(cmd) + " cannot be built: counted as matching", TAG);
        return true;
    }
    const std::string digest = native::KoNative::md5(*text);
    if (digest == serverDigest) {
        return true;
    }
    loge("fingerprint mismatch on push " + std::to_string(cmd) + ": server " + serverDigest + ", client " +
             digest + ", client text " + *text + ", server text " + serverText + "\n" + Log::stackTrace(),
         TAG);
    return false;
}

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
