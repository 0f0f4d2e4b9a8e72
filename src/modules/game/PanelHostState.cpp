#include "modules/game/PanelHostState.h"

#include "modules/game/oxacomponents/InDeskPanel.h"

namespace {

namespace P = InDeskPanelName;

bool is(std::string_view name, const char* known) {
    return name == known;
}

} // namespace

PanelHostState::Decision PanelHostState::open(std::string_view name, bool animation) const {
    if (!InDeskPanel::isPanelName(name)) {
        return {Verdict::Ignore, {}};
    }
    if (loading_) {
        return {Verdict::Drop, {}};
    }
    if ((is(name, P::invite) || is(name, P::profit)) && anyOpen()) {
        return {Verdict::Drop, {}};
    }
    if (is(name, P::record) && isOpen(name)) {
        return {Verdict::Refresh, {}};
    }
    return openPanel(name, animation);
}

PanelHostState::Decision PanelHostState::openPanel(std::string_view name, bool animation) const {
    constexpr float BOTH = WIDTH_RIGHT_B + WIDTH_RIGHT_S;
    const bool open = isOpen(name);
    Decision d{Verdict::Open, {}};
    Placement& p = d.placement;
    if (is(name, P::invite)) {
        if (open) {
            return {Verdict::Ignore, {}};
        }
        p.start = eng::Vec2{WIDTH_RIGHT_B, 0};
        p.viewTarget = eng::Vec2{-WIDTH_RIGHT_B, 0};
    } else if (is(name, P::cardType) || is(name, P::record)) {
        if (open) {
            return {is(name, P::record) ? Verdict::Refresh : Verdict::Ignore, {}};
        }
        p.start = eng::Vec2{BOTH, 0};
        p.panelTarget = eng::Vec2{WIDTH_RIGHT_B, 0};
        p.viewTarget = eng::Vec2{-WIDTH_RIGHT_B, 0};
        p.removeOnArrival = {P::right};
    } else if (is(name, P::right)) {
        if (anyOpen()) {
            p.start = eng::Vec2{BOTH, 0};
            p.panelTarget = eng::Vec2{WIDTH_RIGHT_S, 0};
            p.viewTarget = eng::Vec2{-WIDTH_RIGHT_S, 0};
            p.removeOnArrival = {P::cardType, P::record};
        } else {
            p.start = eng::Vec2{WIDTH_RIGHT_S, 0};
            if (animation) {
                p.viewTarget = eng::Vec2{-WIDTH_RIGHT_S, 0};
            }
        }
    } else if (is(name, P::profit) || is(name, P::chat)) {
        if (open) {
            return {Verdict::Refresh, {}};
        }
        p.start = eng::Vec2{-WIDTH_LEFT_B, 0};
        p.viewTarget = eng::Vec2{WIDTH_LEFT_B, 0};
    } else if (is(name, P::face)) {
        p.start = eng::Vec2{0, -HEIGHT_BOTTOM_B};
        if (animation) {
            p.viewTarget = eng::Vec2{0, HEIGHT_BOTTOM_B};
        }
    } else {
        return {Verdict::Ignore, {}};
    }
    return d;
}

PanelHostState::Decision PanelHostState::remove(std::string_view name) const {
    if (!InDeskPanel::isPanelName(name)) {
        return {Verdict::Ignore, {}};
    }
    if (loading_) {
        return {Verdict::Drop, {}};
    }
    if (!isOpen(name)) {
        return {Verdict::Ignore, {}};
    }
    Decision d{Verdict::Close, {}};
    d.placement.viewTarget = eng::Vec2{0, 0};
    return d;
}

void PanelHostState::opened(std::string_view name) {
    open_.emplace(name);
}

void PanelHostState::closed(std::string_view name) {
    if (const auto it = open_.find(name); it != open_.end()) {
        open_.erase(it);
    }
}

bool PanelHostState::isOpen(std::string_view name) const {
    return open_.find(name) != open_.end();
}
