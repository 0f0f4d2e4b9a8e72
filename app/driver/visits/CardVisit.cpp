#include "app/driver/visits/CardVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"

#include <functional>
#include <memory>

namespace {

// The card is the popup named after the registry's name for it; the throw's nodes carry the names
// the emoticon player gives them.
constexpr const char* kCard = "gamer";
constexpr const char* kFlying = "phiz_flying";
constexpr const char* kAnimation = "phiz_animation";
// Above the card, on its backdrop.
constexpr eng::Vec2 kBackdrop{375, 1200};
constexpr double kIntoTheFlight = 0.25;

// The drawn label reading the bot's nick on its seat (the card is not open yet).
std::shared_ptr<eng::Node> botName() {
    std::shared_ptr<eng::Node> found;
    const std::function<void(const std::shared_ptr<eng::Node>&)> walk =
        [&](const std::shared_ptr<eng::Node>& n) {
            if (found || !n || !n->isVisible()) {
                return;
            }
            if (const auto label = std::dynamic_pointer_cast<eng::Label>(n);
                label && label->getString() == CardVisit::kBot) {
                found = n;
                return;
            }
            for (const auto& child : n->getChildren()) {
                walk(child);
            }
        };
    walk(eng::Director::getInstance()->getRunningScene());
    return found;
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
        "Bot 1's seat to tap", [] { return !SceneProbe::find(kCard) && botName() != nullptr; },
        [this] { tap(botName()); });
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
            if (!SceneProbe::find(kFlying)) {
                return false;
            }
            if (thrownAt_ < 0) {
                thrownAt_ = now();
            }
            return now() - thrownAt_ >= kIntoTheFlight;
        },
        [this] { screenshot("throw.png"); });
    step(
        "the throw ended", [] { return !SceneProbe::find(kFlying) && !SceneProbe::find(kAnimation); },
        [this] { tapAt(kBackdrop); });
    step("the card closed", [] { return !SceneProbe::find(kCard); });
}
