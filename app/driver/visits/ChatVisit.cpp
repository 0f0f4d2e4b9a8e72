#include "app/driver/visits/ChatVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Node.h"

#include <cmath>
#include <memory>

namespace {

constexpr const char* kButton = "bnt_chat_text";
// The table beside the open panel, which slid it 500 points right: the panel's background.
constexpr eng::Vec2 kBesidePanel{625, 667};

// The chat panel, named after its class.
constexpr const char* kPanel = "ChatInDesk";

std::shared_ptr<eng::Node> panel() {
    return SceneProbe::find(kPanel);
}

// The player's own rows drawn in the history (the hidden row template does not count).
std::size_t ownRows() {
    return SceneProbe::findAll("item_right").size();
}

std::shared_ptr<eng::Node> latestEmojiRow() {
    const auto rows = SceneProbe::findAll("img_face_content_bg");
    return rows.empty() ? nullptr : rows.back();
}

} // namespace

ChatVisit::ChatVisit() : Visit(kName) {
    step(
        "chat button to press", [] { return SceneProbe::pressable(SceneProbe::find(kButton)); },
        [this] { tap(SceneProbe::find(kButton)); });
    step(
        "chat panel slid in with its rows",
        [this] {
            // The table slides right to reveal the panel: it is in sight once its list stands still.
            const auto list = SceneProbe::find("list_record");
            if (!settled(panel()) || !list) {
                return false;
            }
            const float x = SceneProbe::centre(*list).x;
            const bool still = x > 0 && std::abs(x - lastX_) < 0.01f;
            lastX_ = x;
            return still;
        },
        [this] { screenshot("chat.png"); });
    // The newest emoji row: the list stands at its bottom, so the latest rows are the ones in sight.
    step(
        "an emoji row to tap", [] { return latestEmojiRow() != nullptr; }, [this] { tap(latestEmojiRow()); });
    step(
        "send button to press", [] { return SceneProbe::pressable(SceneProbe::find("btn_send")); },
        [this] {
            rowsBefore_ = ownRows();
            tap(SceneProbe::find("btn_send"));
        });
    step(
        "own emoji row come back", [this] { return panel() && ownRows() > rowsBefore_; },
        [this] { screenshot("chat_sent.png"); });
    step(
        "table beside the open panel", [] { return true; }, [this] { tapAt(kBesidePanel); });
    step("chat panel closed after the touch beside it",
         [] { return !panel() && SceneProbe::pressable(SceneProbe::find(kButton)); });
}
