#include "app/driver/visits/CardVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/ui/ListView.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/user/User.h"
#include "modules/game/oxacomponents/InteractPhizManager.h"

#include <memory>

namespace {

// The card is the popup named after the registry's name for it.
constexpr const char* kCard = "gamer";
// Above the card, on its backdrop.
constexpr eng::Vec2 kBackdrop{375, 1200};
constexpr double kIntoTheFlight = 0.25;

std::shared_ptr<eng::Node> botSeat() {
    const auto& game = ModuleManager::get().game;
    const auto view = game ? game->gameView() : nullptr;
    return view ? view->getUserWidgetByUin(CardVisit::kBot1) : nullptr;
}

std::shared_ptr<eng::ui::Widget> firstEmoticon() {
    const auto list = std::dynamic_pointer_cast<eng::ui::ListView>(SceneProbe::find("phiz_listview"));
    if (!list || list->getItems().empty()) {
        return nullptr;
    }
    const auto item = list->getItems().front();
    return item->isTouchEnabled() ? item : nullptr;
}

double now() {
    return eng::Director::getInstance()->getTotalTime();
}

} // namespace

CardVisit::CardVisit() : Visit(kName) {
    step(
        "Bot 1's seat to tap", [] { return settled(botSeat()); },
        [this] {
            const auto seat = std::dynamic_pointer_cast<table::User>(botSeat());
            const auto view = seat ? seat->getParent() : nullptr;
            tapAt(view ? view->convertToWorldSpace(seat->getCenPos()) : SceneProbe::centre(*botSeat()));
        });
    step(
        "the card popped in with its emoticons lit",
        [] { return settled(SceneProbe::find(kCard)) && firstEmoticon() != nullptr; },
        [this] { screenshot("card_other.png"); });
    step(
        "the cheapest emoticon to tap", [] { return firstEmoticon() != nullptr; },
        [this] { tap(firstEmoticon()); });
    step(
        "the emoticon a quarter second into its flight",
        [this] {
            if (InteractPhizManager::get().inFlight() == 0) {
                return false;
            }
            if (thrownAt_ < 0) {
                thrownAt_ = now();
            }
            return now() - thrownAt_ >= kIntoTheFlight;
        },
        [this] { screenshot("throw.png"); });
    step(
        "the throw ended", [] { return InteractPhizManager::get().inFlight() == 0; },
        [this] { tapAt(kBackdrop); });
    step("the card closed", [] { return !SceneProbe::find(kCard); });
}
