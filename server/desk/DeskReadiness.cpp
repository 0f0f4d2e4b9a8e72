// The players' readiness for the next hand, and the turns of a player whose connection went away.
// A player dealt in whose table never sends the ready notice (a client that crashed in the
// settlement, a driver that ignores it) would hold every next hand to the ready limit: after
// DeskTiming::readyMisses hands running without the notice the next hands start without waiting for
// him, until a notice of his comes again. A player whose connection closed has his turns played at
// once after the first ran out (checked, or folded when he cannot check), and those do not count as
// turns let run out: his seat goes as seat keeping says when the next hand starts.
#include "server/desk/Desk.h"
#include "server/net/ServerLog.h"

namespace srv {

void Desk::countReadiness() {
    for (auto& [uin, m] : members_) {
        if (!m.awaitReady) {
            continue;
        }
        if (++readyMisses_[uin] == timing_.readyMisses) {
            ServerLog::info(TAG, "desk " + std::to_string(options_.deskid) + ": uin " + std::to_string(uin) +
                                     " sent no ready notice in " + std::to_string(timing_.readyMisses) +
                                     " hands running; the next hands do not wait for it");
        }
    }
    absentTurns_.clear();
}

bool Desk::awaitsReady(const Member& m) const {
    if (!m.dealt || m.seat < 0 || !m.present || m.profile.bot) {
        return false;
    }
    const auto it = readyMisses_.find(m.profile.uin);
    return timing_.readyMisses <= 0 || it == readyMisses_.end() || it->second < timing_.readyMisses;
}

void Desk::readyNoticed(std::int64_t uin) {
    readyMisses_.erase(uin);
}

double Desk::turnWait(const Member* m) const {
    if (m && m->profile.bot) {
        return timing_.thinkTime;
    }
    if (m && !m->present && absentTurns_.count(m->profile.uin)) {
        return 0;
    }
    return turnTime();
}

void Desk::turnRanOut(std::int64_t uin) {
    const Member* m = member(uin);
    if (m && !m->present && !absentTurns_.insert(uin).second) {
        return; // played at once for a player away: not a turn he let run out
    }
    missedTurn(uin);
}

} // namespace srv
