// The players the server knows: the accounts of the settings file (open id and access token) and
// the bots, each with a uin, a nick and its gold. Owned by GameServer; single-threaded. Tokens are
// compared here and never leave this class.
#pragma once

#include "server/config/Settings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace srv {

struct Player {
    std::int64_t uin = 0;
    std::string openid;
    std::string nick;
    int sex = 0;
    std::int64_t gold = 0;
    bool bot = false;
    bool voiceIntro = false; // the card offers the bots' clip as a voice introduction
};

class Accounts {
public:
    static constexpr const char* TAG = "Accounts";
    static constexpr std::int64_t kStartGold = 10'000'000;

    explicit Accounts(const std::vector<Account>& accounts);

    // The player of an open id whose access token matches; none otherwise.
    Player* signIn(const std::string& openid, const std::string& accessToken);
    bool knows(const std::string& openid) const { return tokens_.count(openid) > 0; }
    Player* byUin(std::int64_t uin);
    const Player* byUin(std::int64_t uin) const;
    // The player of a settings account's open id; none for an unknown one.
    const Player* byOpenid(const std::string& openid) const;
    Player& addBot(const std::string& nick);
    // Forgets a bot (its desk was freed); nothing for a player of the settings.
    void removeBot(std::int64_t uin);

private:
    std::map<std::string, std::string> tokens_; // open id -> access token
    std::map<std::string, std::int64_t> uinByOpenid_;
    std::map<std::int64_t, Player> players_;
    std::int64_t nextBot_ = 900001;
};

} // namespace srv
