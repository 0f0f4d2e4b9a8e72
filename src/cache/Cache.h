// Cache: the in-memory stores of a run, one process-wide instance. `reset` sets every member anew
// (at load, and again at a hot-update restart), so each store starts empty. Nothing here is ever
// written to disk. The desk model `Desk` belongs to the table core: its module registers how a desk
// is made and emptied (`setDeskHooks`), and `reset` makes one when it can.
// Frame-loop thread.
#pragma once

#include "cache/Config.h"
#include "cache/FriendInfo.h"
#include "cache/GlobalInfo.h"
#include "cache/Profit.h"
#include "cache/User.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

class Desk;

class Cache {
public:
    static constexpr const char* TAG = "Cache";

    struct DeskHooks {
        std::function<std::shared_ptr<Desk>()> make;
        std::function<void(Desk&)> remove;
    };

    static Cache& instance();
    void reset();

    static void setDeskHooks(DeskHooks hooks);
    // Empties the desk model (its `remove`), when there is one.
    void removeDesk();

    std::shared_ptr<User> user;
    nlohmann::json game = nlohmann::json::object();
    nlohmann::json friend_ = nlohmann::json::object();
    std::shared_ptr<::Config> Config;
    std::shared_ptr<Desk> desk;
    std::shared_ptr<::FriendInfo> FriendInfo;
    std::shared_ptr<Profit> profit;
    std::shared_ptr<::GlobalInfo> GlobalInfo;
    // The desk's chat messages in arrival order; the table controller appends and empties it.
    std::vector<nlohmann::json> chat;

private:
    Cache();
    static DeskHooks& hooks();
};
