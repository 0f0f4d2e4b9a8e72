// A thrown emoticon on the real table: the push handed to the table view, which flies the picture
// from the thrower's seat to the target's; the picture mid-flight and the animation at the target.
#include "TableViewFixture.h"

#include "modules/game/oxacomponents/InteractPhizManager.h"
#include "res/config/CMD.h"

namespace {

using nlohmann::json;
using tablefixture::kMe;

class ThrowPicture : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        InteractPhizManager::reset();
        InteractPhizManager::get().init();
    }
};

} // namespace

TEST_F(ThrowPicture, ABucketInFlightAndItsLanding) {
    EXPECT_EQ(InteractPhizManager::get().registered(), 5);
    enter(json::array({user(2001, 1, 1030, 5000), user(kMe, 5, 1030, 5000), user(2002, 7, 1030, 5000)}));
    step(0.5);
    push(ET::INTERACT_PHIZ_NTF, CMD::CMD_INTERACT_PHIZ_NTF, "EvtInteractPhizNtf",
         {{"from_uin", kMe}, {"to_uin", 2001}, {"expression_id", 3}});
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 1);
    step(0.25);
    expectGolden("throw");
    step(0.3);
    expectGolden("throw_landed");
    step(1.5);
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 0);
}
