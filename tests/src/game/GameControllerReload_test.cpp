// The popup registry across a load of the modules (a hot-update restart gives every event its id
// anew): its events go with it under their new ids (the table controller's case is in
// GameController_test).
#include "TableFixture.h"

#include "modules/dialog/DialogController.h"

using namespace tablefixture;

namespace {

class GameControllerReloadTest : public TableFixture {};

TEST_F(GameControllerReloadTest, ThePopupRegistrysEventsGoWithItAfterTheEventIdsAreGivenAnew) {
    DialogController::make()->removeAllEvent();
    ko::load();
    ET::build();
    const auto registry = DialogController::make();
    ASSERT_TRUE(ko::event().hasEvent(ET::OPEN_VIEW_DIALOG));
    registry->removeAllEvent();
    EXPECT_FALSE(ko::event().hasEvent(ET::OPEN_VIEW_DIALOG)) << "removed under its new id";
    EXPECT_FALSE(ko::event().hasEvent(ET::REMOVE_ALL_POPUP_WINDOW));
}

} // namespace
