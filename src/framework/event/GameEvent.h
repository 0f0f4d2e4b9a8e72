// GameEvent: the event bus (`ko.event`). One map from event id to at most one handler; a later
// addEvent replaces the earlier handler of that id. dispatchEvent calls the handler at once on the
// dispatcher's own stack and returns its result; there is no queue. An absent id (a name missing
// from the event-name table) or an id without a handler is ignored. Handlers may add or remove
// handlers, their own included, while they run. A handler that throws is reported through the
// engine's error trap and its dispatch returns nothing; the dispatcher goes on. One bus per load of
// the framework; frame loop only.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

class GameEvent {
public:
    static constexpr const char* TAG = "GameEvent";

    using Handler = std::function<std::any(const std::any&)>;
    using Id = std::optional<int>;

    void addEvent(Id id, Handler handler);

    // Convenience for handlers that return nothing or take no payload.
    template <class F>
    requires(!std::is_convertible_v<F, Handler>) void addEvent(Id id, F f) {
        addEvent(id, wrap(std::move(f)));
    }

    void removeEvent(Id id);
    void removeAllEvent();
    bool hasEvent(Id id) const;

    // The handler's result; empty when nothing ran.
    std::any dispatchEvent(Id id, const std::any& payload = {});
    // Each id in turn with the same payload; nothing is returned.
    void dispatchEvent(const std::vector<int>& ids, const std::any& payload = {});

private:
    template <class F> static Handler wrap(F f) {
        if constexpr (std::is_invocable_v<F&, const std::any&>) {
            return [f = std::move(f)](const std::any& p) mutable -> std::any {
                if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::any&>>) {
                    f(p);
                    return {};
                } else {
                    return std::any(f(p));
                }
            };
        } else {
            return [f = std::move(f)](const std::any&) mutable -> std::any {
                if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
                    f();
                    return {};
                } else {
                    return std::any(f());
                }
            };
        }
    }

    std::unordered_map<int, Handler> handlers_;
};
