// RightInDesk: the quick menu ("right"), the narrow panel (150 wide) slid in from the right by the
// panel host: the player's own head and gold, and buttons for the hand records, sharing the desk, the
// hand-ranking chart and keeping or releasing the seat while away. The seat-keeping action and the
// buttons' states are fixed when it is built (the share button again at updateShareBtn, after each
// desk-settings push). Life: made by the host (InDeskPanel::setFactory, installed by install());
// removed by the host. It reads the desk model and the own account, writes nothing, and raises the
// events of its buttons. Frame-loop thread only.
#pragma once

#include "modules/game/oxacomponents/InDeskPanel.h"

#include <cstdint>
#include <optional>

namespace eng::ui {
class Widget;
}

class RightInDesk : public InDeskPanel {
public:
    static constexpr const char* TAG = "RightInDesk";
    static constexpr float WIDTH = 150;
    static constexpr std::uint8_t DIM_OPACITY = 120;

    // The seat-keeping button: the action it sends (1 keep, 0 cancel the keeping), whether it shows
    // the cancel image, and whether it works (else it is drawn at DIM_OPACITY).
    struct Occupy {
        int action = 1;
        bool cancelImage = false;
        bool enabled = false;
    };
    // `occupyStatus` and `status`: the own desk record's, nothing without a record.
    static Occupy occupyButton(bool seated, std::optional<int64_t> status,
                               std::optional<int64_t> occupyStatus);
    // The share button: shown (with its separator), and tappable (else tinted grey).
    struct Share {
        bool shown = true;
        bool enabled = true;
    };
    static Share shareButton(bool needEnterAuthority, int64_t groupId, bool owner);
    // The coin's left edge when coin and text are centred as a pair across the menu.
    static float goldLeft(float coinWidth, float textWidth);

    static void install();
    static std::shared_ptr<RightInDesk> create();

    void updateShareBtn() override;
    const Occupy& occupy() const { return occupy_; }

private:
    void build();
    std::shared_ptr<eng::ui::Widget> layout_;
    Occupy occupy_;
};
