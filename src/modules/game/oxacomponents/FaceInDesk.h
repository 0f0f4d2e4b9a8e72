// FaceInDesk: the emoji panel ("face"), a strip pulled up from under the table. The panel host makes
// it (InDeskPanel::setFactory, installed by install()) and places it at (0, -300) of the table view;
// the host's pull drives FACE_APPEAR_ANIMATION {distance}, which the newest panel handles (appearAnimation,
// the steps of FaceSteps) until it is removed. One tap on an emoji, once taps are enabled (from a step
// of 300 or more, for the panel's life), raises NET_CHAT_REQ {content_type 0, content the emoji's
// name, GameTxt string633} and then REMOVE_VIEW_FACE_IN_DESK; a tap on the background "root" closes it
// too. Any member of the desk may send emoji: the panel checks no permission. It reads no model and
// never writes it. Frame-loop thread only.
#pragma once

#include "engine/core/math/Vec2.h"
#include "modules/game/oxacomponents/InDeskPanel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
namespace ui {
class ScrollView;
class Widget;
} // namespace ui
} // namespace eng

class FaceInDesk : public InDeskPanel {
public:
    static constexpr const char* TAG = "FaceInDesk";
    static constexpr float ITEM_WIDTH = 750;
    static constexpr float FADE_IN = 0.1f;

    // Registers the maker of the "face" panel with the panel host.
    static void install();
    static std::shared_ptr<FaceInDesk> create();

    // One appearance step ({distance}); a payload without a number does nothing.
    void appearAnimation(const nlohmann::json& payload);
    void remove() override;

    bool isClickEnabled = false;
    // Emoji 1 to 14 (index 0 unused), in the sheet.
    const std::array<std::shared_ptr<eng::Sprite>, 15>& emoji() const { return emoji_; }
    std::shared_ptr<eng::ui::Widget> strip() const { return panel_; }

private:
    void build();
    void buildSheet();
    // The emoji under a point of the sheet, 0 for none.
    int emojiAt(eng::Vec2 sheetPoint) const;
    void send(int n);

    std::shared_ptr<eng::ui::Widget> layout_;
    std::shared_ptr<eng::ui::Widget> panel_;
    std::shared_ptr<eng::ui::ScrollView> sheet_;
    std::array<std::shared_ptr<eng::Sprite>, 15> emoji_;
    std::vector<std::string> names_;
    eng::Vec2 touchBegan_;
};
