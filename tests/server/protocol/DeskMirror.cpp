/*
 * Rebuilds, push by push, the text whose MD5 the server sends as a fingerprint, and checks the two
 * against each other. apply() first updates the seats, board and pot from the push; for the
 * checked commands it then calls compare(), which renders that state with text() and hashes it.
 * The state carries over between pushes, so they must be applied in arrival order: one left out
 * can make later comparisons fail.
 */
#include "DeskMirror.h"

#include "native/konative/KoNative.h"
#include "src/res/config/CMD.h"

#include <algorithm>

using native::pb::MessageReader;

void DeskMirror::takeUsers(const MessageReader& m) {
    seated_.clear();
    for (int i = 0; i < m.count("users"); ++i) {
        MessageReader u = m.getMessage("users", MessageReader::at(i));
        // Keyed by uin, so a repeated uin overwrites the earlier entry, and a user without one is
        // stored under 0.
        seated_[u.getInt("uin").value_or(0)] = {static_cast<int>(u.getInt("seatid").value_or(0)),
                                                u.getInt("status").value_or(0),
                                                u.getInt("chips").value_or(0)};
    }
}

std::string DeskMirror::text(bool cards, std::int64_t leaveOut) const {
    std::vector<std::pair<int, std::string>> items;
    for (const auto& [uin, u] : seated_) {
        // Callers that leave nobody out pass 0, so an entry stored under uin 0 does not reach the
        // text.
        if (uin != leaveOut) {
            items.emplace_back(u.seat, std::to_string(uin) + "&" + std::to_string(u.status) + "&" +
                                           std::to_string(u.chips));
        }
    }
    // The map iterates by uin but the text goes by seat: uin 7 at seat 3 and uin 9 at seat 1 come
    // out with 9 first.
    std::sort(items.begin(), items.end());
    std::string t;
    for (std::size_t i = 0; i < items.size(); ++i) {
        t += (i ? "," : "") + items[i].second;
    }
    // Both bars are written even when a part is empty. User 7 with status 1 and 500 chips, cards
    // 50 and 51 and a pot of 300 give "7&1&500|50&51|300", or "7&1&500||300" without the cards.
    t += "|";
    if (cards) {
        for (std::size_t i = 0; i < board_.size(); ++i) {
            t += (i ? "&" : "") + std::to_string(board_[i]);
        }
    }
    t += "|";
    if (total_) {
        t += std::to_string(*total_);
    }
    return t;
}

bool DeskMirror::compare(const MessageReader& m, bool cards, std::int64_t leaveOut) {
    ++checked_;
    std::string fp = m.getString("fingerprint").value_or("");
    // Without a '#', find() returns npos and the whole string is taken as the digest.
    std::string digest = fp.substr(0, fp.find('#'));
    std::string mine = text(cards, leaveOut);
    if (native::KoNative::md5(mine) == digest) {
        return true;
    }
    lastMismatch_ = "server " + fp + " / mirror " + mine;
    return false;
}

bool DeskMirror::apply(const Push& p, std::int64_t me) {
    const MessageReader& m = p.model;
    // A push without total_chips keeps the pot of the earlier pushes.
    auto total = [&] {
        if (auto t = m.getInt("total_chips")) {
            total_ = *t;
        }
    };
    auto opUser = [&] {
        MessageReader op = m.getMessage("op_user");
        auto it = seated_.find(op.getInt("uin").value_or(0));
        if (it != seated_.end()) {
            it->second.status = op.getInt("status").value_or(0);
            it->second.chips = op.getInt("chips").value_or(0);
        }
    };
    switch (p.cmd) {
    case CMD::INPUT_GAME_EVT: {
        takeUsers(m);
        total();
        board_.clear();
        for (int i = 0; i < m.count("share_cards"); ++i) {
            board_.push_back(m.getInt("share_cards", MessageReader::at(i)).value_or(0));
        }
        // When op_uin is the own player the comparison is skipped, and checked_ does not count the
        // push.
        return m.getInt("op_uin").value_or(0) == me || compare(m, false, 0);
    }
    case CMD::SIT_DOWN_EVT:
        takeUsers(m);
        return compare(m, false, 0);
    case CMD::STAND_UP_RESPONSE_EVT:
        takeUsers(m);
        total();
        return compare(m, false, 0);
    case CMD::GAME_STAR_EVT:
        takeUsers(m);
        total();
        board_.clear();
        return compare(m, false, 0);
    case CMD::OPEN_SHARE_CARDS_EVT:
        board_.clear();
        for (int i = 0; i < m.count("share_cards"); ++i) {
            board_.push_back(m.getInt("share_cards", MessageReader::at(i)).value_or(0));
        }
        return compare(m, true, 0);
    case CMD::FOLLOW_RESPONSE_EVT:
    case CMD::GIVEUP_RESPONSE_EVT:
        total();
        opUser();
        return compare(m, true, 0);
    case CMD::EXIT_RESPONSE_EVT: {
        std::int64_t leaver = m.getMessage("op_user").getInt("uin").value_or(0);
        if (leaver == me) {
            return true;
        }
        total();
        // This fingerprint covers the table without the leaver, who is still in the map here and
        // is erased afterwards whatever the outcome.
        bool ok = compare(m, false, leaver);
        seated_.erase(leaver);
        return ok;
    }
    case CMD::GAME_STAR_REALY_EVT:
        // The second start step (after the straddle window) is not checked.
        takeUsers(m);
        total();
        return true;
    case CMD::EVENT_USER_CHIPS_CHANGE:
    case CMD::CMD_USERSTATUS_CHANGE_NOTIFY: {
        // find() rather than operator[], so that a change for an unknown uin adds no user.
        auto it = seated_.find(m.getInt("uin").value_or(0));
        if (it != seated_.end()) {
            if (p.cmd == CMD::EVENT_USER_CHIPS_CHANGE) {
                it->second.chips = m.getInt("chips").value_or(0);
            } else {
                it->second.status = m.getInt("status").value_or(0);
            }
        }
        return true;
    }
    case CMD::RESULT_EVT:
        // The result is not checked; the table's end-of-hand clear follows it.
        takeUsers(m);
        for (auto& [uin, u] : seated_) {
            u.status = 1020;
        }
        board_.clear();
        // Zero is not the same as unset: the pot part of the text becomes "0" instead of empty.
        total_ = 0;
        return true;
    default:
        return true;
    }
}
