#include "modules/game/components/Menu.h"

#include "modules/game/GameViewHost.h"

namespace table {

std::shared_ptr<Menu> Menu::create(const Options& options) {
    auto menu = std::make_shared<Menu>();
    menu->options_ = options;
    return menu;
}

void Menu::show() {}
void Menu::hide() {}
void Menu::itemClick(const std::shared_ptr<eng::Node>&) {}

} // namespace table
