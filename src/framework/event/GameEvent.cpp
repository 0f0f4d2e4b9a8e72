#include "framework/event/GameEvent.h"

#include "engine/core/ErrorTrap.h"

void GameEvent::addEvent(Id id, Handler handler) {
    if (!id) {
        return;
    }
    if (!handler) {
        handlers_.erase(*id);
        return;
    }
    handlers_[*id] = std::move(handler);
}

void GameEvent::removeEvent(Id id) {
    if (id) {
        handlers_.erase(*id);
    }
}

void GameEvent::removeAllEvent() {
    handlers_.clear();
}

bool GameEvent::hasEvent(Id id) const {
    return id && handlers_.count(*id) != 0;
}

std::any GameEvent::dispatchEvent(Id id, const std::any& payload) {
    if (!id) {
        return {};
    }
    const auto it = handlers_.find(*id);
    if (it == handlers_.end()) {
        return {};
    }
    // A copy, so a handler that removes or replaces itself keeps running on a live closure.
    Handler handler = it->second;
    // A handler that throws is reported and gives nothing; the dispatcher goes on.
    std::any result;
    eng::ErrorTrap::run([&] { result = handler(payload); });
    return result;
}

void GameEvent::dispatchEvent(const std::vector<int>& ids, const std::any& payload) {
    for (int id : ids) {
        dispatchEvent(id, payload);
    }
}
