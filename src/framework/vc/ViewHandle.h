// ViewHandle: a weak handle to one module view, for callbacks that may fire after that view is gone:
// delayed calls on the root layer Global (Util::delayRun outlives every module view), one-shot
// scheduler entries, animation chains on nodes that the view does not own, answers of requests.
// The handle never keeps the view alive. It counts as gone once the view object was destroyed or the
// view was taken out of the scene with clean-up (a removed module), so a callback made for one view
// never runs on its successor: a new view is another object.
//
//   Util::delayRun(0.5f, ViewHandle<GameView>(view).guard([](GameView& v) { v.hideMenu(); }));
//
// guard() wraps a function of the view (and of any arguments the callback receives) into a callback
// that looks the view up when it fires and does nothing at all when the view is gone. This is the one
// helper for such callbacks; code that must not outlive its view captures a handle, never the view.
// Header-only; frame-loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <class V> class ViewHandle {
public:
    static constexpr const char* TAG = "ViewHandle";

    ViewHandle() = default;
    explicit ViewHandle(const std::shared_ptr<V>& view) : view_(view) {}
    // From inside the view's own operations (the view is owned by the scene graph).
    explicit ViewHandle(V& view) : view_(std::static_pointer_cast<V>(view.shared_from_this())) {}

    // The view while it is alive and still in the scene, else nothing.
    std::shared_ptr<V> lock() const {
        auto v = view_.lock();
        return v && !v->isCleanedUp() ? v : nullptr;
    }
    bool alive() const { return lock() != nullptr; }
    // True when both handles name the same view object (alive or not).
    bool same(const ViewHandle& other) const {
        return !view_.owner_before(other.view_) && !other.view_.owner_before(view_);
    }

    // A callback that runs f(view, args...) only while the view is alive when it fires.
    template <class... Args, class F> std::function<void(Args...)> guard(F f) const {
        static_assert(std::is_invocable_v<F&, V&, Args...>, "the guarded function takes the view first");
        return [handle = *this, f = std::move(f)](Args... args) mutable {
            if (const auto v = handle.lock()) {
                f(*v, std::forward<Args>(args)...);
            }
        };
    }

private:
    std::weak_ptr<V> view_;
};
