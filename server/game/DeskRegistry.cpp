/*
 * Owns the desks in one map by id; the invite and player maps hold ids, not pointers, so each
 * lookup goes through the owning map and yields null once a desk is gone. add and free keep the
 * invite codes and the count per owner in step with it, while a player's entry may go stale and is
 * checked on reading.
 */
#include "server/game/DeskRegistry.h"

#include "server/net/ServerLog.h"

namespace srv {

DeskRegistry::DeskRegistry(Accounts& accounts, std::string keptInvite)
    : accounts_(accounts), keptInvite_(std::move(keptInvite)) {}

Desk& DeskRegistry::add(std::unique_ptr<Desk> desk, std::vector<std::int64_t> bots) {
    const DeskOptions& o = desk->options();
    // Taken before the move below; the desk stays where it is on the heap, so `ref` and `o` remain
    // good.
    Desk& ref = *desk;
    byInvite_[o.inviteCode] = o.deskid;
    if (o.masterUin) {
        ++openedBy_[o.masterUin];
    }
    desks_[o.deskid] = Entry{std::move(desk), std::move(bots)};
    return ref;
}

Desk* DeskRegistry::byInvite(const std::string& code) const {
    auto it = byInvite_.find(code);
    if (it == byInvite_.end()) {
        return nullptr;
    }
    auto d = desks_.find(it->second);
    return d == desks_.end() ? nullptr : d->second.desk.get();
}

Desk* DeskRegistry::of(std::int64_t uin) const {
    auto it = deskOfUin_.find(uin);
    if (it == deskOfUin_.end()) {
        return nullptr;
    }
    auto d = desks_.find(it->second);
    return d != desks_.end() && d->second.desk->isMember(uin) ? d->second.desk.get() : nullptr;
}

void DeskRegistry::entered(std::int64_t uin, const Desk& desk) {
    deskOfUin_[uin] = desk.options().deskid;
}

int DeskRegistry::openedBy(std::int64_t master) const {
    auto it = openedBy_.find(master);
    return it == openedBy_.end() ? 0 : it->second;
}

bool DeskRegistry::done(const Desk& desk) const {
    const bool kept = desk.options().inviteCode == keptInvite_ && !desk.closed();
    return !kept && !desk.handRunning() && !desk.hasHumans();
}

DeskRegistry::Desks::iterator DeskRegistry::free(Desks::iterator it) {
    // `o` belongs to the desk, so the desk's own entry must be erased last.
    const DeskOptions& o = it->second.desk->options();
    ServerLog::info(TAG, "desk " + std::to_string(o.deskid) + " freed: nobody is at it");
    byInvite_.erase(o.inviteCode);
    // Desks without an owner were not counted, so nothing is found for them.
    if (auto owner = openedBy_.find(o.masterUin); owner != openedBy_.end() && --owner->second == 0) {
        openedBy_.erase(owner);
    }
    for (std::int64_t bot : it->second.bots) {
        accounts_.removeBot(bot);
    }
    return desks_.erase(it);
}

void DeskRegistry::advance(double dt) {
    for (auto it = desks_.begin(); it != desks_.end();) {
        it->second.desk->advance(dt);
        // free returns the following entry, which keeps the walk valid after an erase.
        it = done(*it->second.desk) ? free(it) : std::next(it);
    }
}

void DeskRegistry::freeIfDone(std::int64_t deskid) {
    auto it = desks_.find(deskid);
    if (it != desks_.end() && done(*it->second.desk)) {
        free(it);
    }
}

} // namespace srv
