// The table view at the player's own entry: construction, seats for each seat limit, the mapping with
// the own seat anywhere, players in every state, the sit-down and invite buttons, the desk
// information row and the dealer button.
#include "support/TableFixture.h"

#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "res/config/GameStatus.h"

using tablefixture::user;

TEST_F(TableFixture, ExploreEntrySnapshot) {
    makeView();
    ownEntry(enterTable(kMe, {user(kMe, 4, 1030, 1500), user(1002, 0, 1030, 800), user(1003, 2, 1020, 300),
                              user(1004, 6, 1050, 900), user(1005, 8, 1040, 0)},
                        {{"total_chips", 300}, {"dealer_seatid", 2}}));
    run(0.5);
    ASSERT_TRUE(snapshot("explore_entry.png"));
}
