#include "modules/game/MentionRule.h"

#include "cache/Desk.h"
#include "res/config/GameStatus.h"

bool mentionAllowed(const Desk& d, std::optional<int64_t> me) {
    if (!me) {
        return false;
    }
    const int seated = d.getUserNumber();
    if (d.getIsMasterByUin(me)) {
        return seated - (d._checkUserInList(me) ? 1 : 0) > 0;
    }
    const DeskUser* own = d.getUserByUin(me);
    return own && UserStatus::isSeatedLoose(static_cast<int>(own->status.value_or(0))) && seated > 1;
}
