// PlaceholderPanel: the labelled empty panel the panel host puts up for a panel name whose class has
// not registered its maker (InDeskPanel::setFactory) yet. It draws a dim rectangle with the panel's
// name where that panel's content comes into sight after the host's slides (the right 500 points for
// "invite", "cardType" and "record", the right 150 for "right", the left 500 for "profit" and "chat",
// the bottom 300 for "face"), and a tap on it raises the panel's own remove event, as the panel would.
// It reads no model and registers no events. Frame-loop thread only.
#pragma once

#include "engine/core/math/Rect.h"
#include "modules/game/oxacomponents/InDeskPanel.h"

#include <memory>
#include <string>
#include <string_view>

class PlaceholderPanel : public InDeskPanel {
public:
    static constexpr const char* TAG = "PlaceholderPanel";

    // Nothing for a name that is not a panel name.
    static std::shared_ptr<PlaceholderPanel> create(std::string_view name);

    const std::string& panelName() const { return name_; }
    // Where the content lies, in the panel's own design points.
    static eng::Rect contentArea(std::string_view name);

private:
    void build();
    std::string name_;
};
