/*
 * Keeps the settings' accounts in three maps filled together: open id to token, open id to uin,
 * and uin to Player. Bots enter the last one only, so signIn and byOpenid, which start from an
 * open id, cannot reach them.
 */
#include "server/game/Accounts.h"

namespace srv {

Accounts::Accounts(const std::vector<Account>& accounts) {
    std::int64_t uin = 10001;
    for (const auto& a : accounts) {
        // The first entry of a repeated open id wins, and the repeat uses up no uin.
        if (tokens_.count(a.openid)) {
            continue;
        }
        tokens_[a.openid] = a.accessToken;
        uinByOpenid_[a.openid] = uin;
        Player p;
        p.uin = uin;
        p.openid = a.openid;
        p.nick = a.nick.empty() ? "Player " + a.openid : a.nick;
        p.sex = static_cast<int>(uin % 2);
        p.gold = kStartGold;
        players_[uin] = p;
        ++uin;
    }
}

Player* Accounts::signIn(const std::string& openid, const std::string& accessToken) {
    auto it = tokens_.find(openid);
    if (it == tokens_.end() || it->second != accessToken) {
        return nullptr;
    }
    // The constructor writes both maps together, so a known token implies a uin.
    return byUin(uinByOpenid_[openid]);
}

Player* Accounts::byUin(std::int64_t uin) {
    auto it = players_.find(uin);
    return it == players_.end() ? nullptr : &it->second;
}

const Player* Accounts::byUin(std::int64_t uin) const {
    auto it = players_.find(uin);
    return it == players_.end() ? nullptr : &it->second;
}

const Player* Accounts::byOpenid(const std::string& openid) const {
    auto it = uinByOpenid_.find(openid);
    return it == uinByOpenid_.end() ? nullptr : byUin(it->second);
}

Player& Accounts::addBot(const std::string& nick) {
    Player p;
    // The counter only rises, so removeBot does not free a uin for reuse.
    p.uin = nextBot_++;
    p.nick = nick;
    p.sex = static_cast<int>(p.uin % 2);
    p.bot = true;
    // The reference stays valid until this entry is erased, as map nodes do not move.
    return players_[p.uin] = p;
}

void Accounts::removeBot(std::int64_t uin) {
    auto it = players_.find(uin);
    if (it != players_.end() && it->second.bot) {
        players_.erase(it);
    }
}

} // namespace srv
