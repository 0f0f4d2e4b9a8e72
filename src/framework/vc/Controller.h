// Controller: base of the module controllers. A controller is made with make<C>, which constructs it
// and then calls initGlobalEvent (its whole-run events). The first show makes the view (initView)
// and registers the view-lifetime events (initModuleEvent); later shows only make the view visible.
// remove takes the view out of the scene with clean-up and unregisters the module events; a view that
// the engine already destroyed is dropped the same way, so the next show makes a new one. The view is
// held weakly: the scene graph owns it. Handlers registered through listen() hold the controller
// weakly. Frame-loop thread only.
#pragma once

#include "framework/event/GameEvent.h"
#include "framework/vc/View.h"

#include <nlohmann/json.hpp>

#include <any>
#include <memory>
#include <utility>

class Controller : public std::enable_shared_from_this<Controller> {
public:
    static constexpr const char* TAG = "Controller";
    using Args = nlohmann::json;

    template <class C, class... A> static std::shared_ptr<C> make(A&&... args) {
        auto c = std::make_shared<C>(std::forward<A>(args)...);
        c->initGlobalEvent();
        return c;
    }

    virtual ~Controller() = default;

    virtual void initGlobalEvent();
    virtual void initModuleEvent();
    virtual void removeModuleEvent();
    virtual std::shared_ptr<View> initView(const Args& args);
    virtual void hide();
    virtual void remove();
    virtual void show(const Args& args = {});
    std::shared_ptr<View> getView(const Args& args = {});

    // The live view, or nothing.
    std::shared_ptr<View> view() const;
    bool hasView() const { return view() != nullptr; }

    virtual const char* tag() const { return TAG; }

protected:
    // Registers a handler that runs only while this controller lives.
    template <class F> void listen(GameEvent::Id id, F f);

    // No view yet (or a dead one): initView, then initModuleEvent. False when initView made none.
    bool makeView(const Args& args);

    std::weak_ptr<View> view_;
    bool haveView_ = false; // a view was made and not yet removed (it may have died since)
};

#include "framework/Ko.h"

template <class F> void Controller::listen(GameEvent::Id id, F f) {
    std::weak_ptr<Controller> self = weak_from_this();
    ko::event().addEvent(id, [self, f = std::move(f)](const std::any& p) mutable -> std::any {
        if (self.expired()) {
            return {};
        }
        if constexpr (std::is_invocable_v<F&, const std::any&>) {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::any&>>) {
                f(p);
                return {};
            } else {
                return std::any(f(p));
            }
        } else {
            f();
            return {};
        }
    });
}
