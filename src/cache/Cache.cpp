/*
 * Builds the stores on first use and replaces their contents on each reset, while the desk hooks
 * live outside the instance and survive it.
 */
#include "cache/Cache.h"

Cache::Cache() {
    reset();
}

Cache& Cache::instance() {
    static Cache cache;
    return cache;
}

// Being a function-local static, it can take hooks during static initialisation, whichever source
// file is initialised first.
Cache::DeskHooks& Cache::hooks() {
    static DeskHooks deskHooks;
    return deskHooks;
}

void Cache::reset() {
    user = std::make_shared<User>();
    game = nlohmann::json::object();
    friend_ = nlohmann::json::object();
    Config = std::make_shared<::Config>();
    // Without a make hook the desk stays null, which removeDesk checks for.
    desk = hooks().make ? hooks().make() : nullptr;
    FriendInfo = std::make_shared<::FriendInfo>();
    profit = std::make_shared<Profit>();
    GlobalInfo = std::make_shared<::GlobalInfo>();
    chat.clear();
}

void Cache::setDeskHooks(DeskHooks deskHooks) {
    hooks() = std::move(deskHooks);
}

void Cache::removeDesk() {
    if (desk && hooks().remove) {
        hooks().remove(*desk);
    }
}
