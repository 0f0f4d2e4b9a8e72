#include "app/driver/visits/EmojiVisit.h"

#include "app/driver/SceneProbe.h"
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/core/Node.h"

#include <cmath>

namespace {

constexpr const char* kButton = "bnt_chat_face";
constexpr const char* kEmoji = "emoji_3";

// The emoji panel, named after its class.
constexpr const char* kPanel = "FaceInDesk";

std::shared_ptr<eng::Node> panel() {
    return SceneProbe::find(kPanel);
}

// The history's latest message is the player's own emoji 3 (its push came back to the seat).
bool ownEmojiBack(std::size_t before) {
    const auto& chat = Cache::instance().chat;
    if (chat.size() <= before) {
        return false;
    }
    const auto& last = chat.back();
    return last.value("op_uin", nlohmann::json()) == nlohmann::json(Desk::myUin().value_or(0)) &&
           last.value("content", nlohmann::json()) == kEmoji;
}

} // namespace

EmojiVisit::EmojiVisit() : Visit(kName) {
    step(
        "emoticon button to press", [] { return SceneProbe::pressable(SceneProbe::find(kButton)); },
        [this] { tap(SceneProbe::find(kButton)); });
    // The table rises to show the panel: the emoji are in sight once they stand still on the screen.
    step(
        "emoji panel come up and taking taps",
        [this] {
            const auto p = panel();
            const auto emoji = SceneProbe::find(kEmoji);
            // Opened by its button the panel comes up at rest, as after a full pull: taps are on.
            if (!settled(p) || !emoji) {
                return false;
            }
            const float y = SceneProbe::centre(*emoji).y;
            const bool still = y > 0 && std::abs(y - lastY_) < 0.01f;
            lastY_ = y;
            return still;
        },
        [this] {
            screenshot("emoji_panel.png");
            chatsBefore_ = Cache::instance().chat.size();
            tap(SceneProbe::find(kEmoji));
        });
    step(
        "own emoji shown at the own seat", [this] { return !panel() && ownEmojiBack(chatsBefore_); },
        [this] { screenshot("emoji_sent.png"); });
}
