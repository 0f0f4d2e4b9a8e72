#include "modules/game/PanelHostState.h"

PanelHostState::Decision PanelHostState::open(std::string_view, bool) const {
    return {};
}

PanelHostState::Decision PanelHostState::remove(std::string_view) const {
    return {};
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
