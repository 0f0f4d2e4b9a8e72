/*
 * Keeps a registry of panel makers by name and gives the base panel its empty operations. A name
 * must pass through setFactory before make can return a panel for it. Unknown names are dropped at
 * registration, so make needs no name check of its own.
 */
#include "modules/game/oxacomponents/InDeskPanel.h"

#include <algorithm>
#include <map>
#include <string>

namespace {
// A function-local static exists from its first use, so registering works even during static
// initialization.
std::map<std::string, InDeskPanel::Factory, std::less<>>& factories() {
    static std::map<std::string, InDeskPanel::Factory, std::less<>> f;
    return f;
}
} // namespace

bool InDeskPanel::isPanelName(std::string_view name) {
    return std::any_of(InDeskPanelName::all.begin(), InDeskPanelName::all.end(),
                       [name](const char* known) { return name == known; });
}

void InDeskPanel::setFactory(std::string_view name, Factory factory) {
    if (isPanelName(name)) {
        factories()[std::string(name)] = std::move(factory);
    }
}

std::shared_ptr<InDeskPanel> InDeskPanel::make(std::string_view name) {
    const auto it = factories().find(name);
    // An empty maker counts as none, since calling an empty std::function throws.
    return it != factories().end() && it->second ? it->second() : nullptr;
}

void InDeskPanel::remove() {
    removeFromParent();
}

void InDeskPanel::update(int) {}
void InDeskPanel::update(const Reader&) {}
void InDeskPanel::updatePageByGame(const Reader&) {}
void InDeskPanel::updateWithData(const nlohmann::json&) {}
void InDeskPanel::refreshRecord() {}
void InDeskPanel::updateShareBtn() {}
