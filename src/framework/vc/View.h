// View: base of the module views. A view is itself an engine layer: the view object and its node are
// one. It is owned by its root layer (getRoot), which it joins when made; controllers keep it only
// weakly, so it dies with the scene graph. Its node life-cycle notifications are routed to enter,
// exit, enterTransitionFinish, exitTransitionStart and cleanup. Derived views are made with make<V>,
// which constructs the view and then attaches it to its root. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <utility>

class View : public eng::Node {
public:
    static constexpr const char* TAG = "View";

    template <class V, class... A> static std::shared_ptr<V> make(A&&... args) {
        auto v = std::make_shared<V>(std::forward<A>(args)...);
        v->attach();
        return v;
    }

    // The root layer this view lives on. Base version: logs an error and gives nothing.
    virtual std::shared_ptr<eng::Node> getRoot();

    virtual void enter();
    virtual void exit();
    virtual void enterTransitionFinish();
    virtual void exitTransitionStart();
    virtual void cleanupView();
    // Hooks that the framework never calls.
    virtual void enterCoustomFinish();
    virtual void exitCoustomStart();

    virtual const char* tag() const { return TAG; }

protected:
    // Logs the root, joins it at the default z-order and subscribes to the node's notifications.
    void attach();
};
