// The open desks: by desk id and invite code, the desk each player last entered, the bots each
// desk brought and how many desks each account has open. A desk that no person is at (seated,
// watching or away) and that has no hand running is done and is freed with its bots, except the
// desk of the settings' invite code, which stays open for the desktop client until its time is
// over (GameServer then opens it again). Finding a player's
// desk is a lookup, never a walk over all desks. Owned by GameServer; single-threaded.
#pragma once

#include "server/desk/Desk.h"
#include "server/game/Accounts.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace srv {

class DeskRegistry {
public:
    static constexpr const char* TAG = "DeskRegistry";

    // `keptInvite`: the invite code whose desk is never freed. Freed desks' bots leave `accounts`.
    DeskRegistry(Accounts& accounts, std::string keptInvite);

    // Takes the desk in with the uins of the bots made for it.
    Desk& add(std::unique_ptr<Desk> desk, std::vector<std::int64_t> bots);
    Desk* byInvite(const std::string& code) const;
    // The desk the player entered last, while the player is still one of its members.
    Desk* of(std::int64_t uin) const;
    void entered(std::int64_t uin, const Desk& desk);
    // Desks open whose room owner is `master`.
    int openedBy(std::int64_t master) const;
    std::size_t size() const { return desks_.size(); }

    // Moves every desk's clock on by dt seconds, then frees the desks that are done.
    void advance(double dt);
    // Frees the desk when it is done; nothing for an unknown id.
    void freeIfDone(std::int64_t deskid);

private:
    struct Entry {
        std::unique_ptr<Desk> desk;
        std::vector<std::int64_t> bots;
    };
    using Desks = std::map<std::int64_t, Entry>;

    bool done(const Desk& desk) const;
    Desks::iterator free(Desks::iterator it);

    Accounts& accounts_;
    std::string keptInvite_;
    Desks desks_;
    std::map<std::string, std::int64_t> byInvite_;
    std::map<std::int64_t, std::int64_t> deskOfUin_; // may name a desk since left or freed
    std::map<std::int64_t, int> openedBy_;
};

} // namespace srv
