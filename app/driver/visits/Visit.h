// Visit: one look at a part of the table that the play driver takes after an own result (the first,
// unless handsBefore asks for more) (`texas --visit LIST`), as a person would: a row of steps, each waiting
// for something to be drawn (a widget found by name, SceneProbe) and then doing one thing (a touch through
// the shared finger, TouchPlayer, or a named screenshot). A step waits while the finger is busy and gives up
// after kGiveUp seconds without its wait being met; the visit then fails with a line saying which step was
// blocked. A visit raises no event and sends no request: the table's own widgets answer its touches. A
// subclass adds its steps in its constructor, in order. The visit's "play" block (from the scenario file,
// null without one) is handed in before the first update. Frame-loop thread only: update() once per frame
// while the driver runs this visit.
#pragma once

#include "app/driver/TouchPlayer.h"
#include "engine/core/math/Vec2.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Node;
}

class Visit {
public:
    static constexpr const char* TAG = "Visit";
    static constexpr double kGiveUp = 30;

    struct Context {
        TouchPlayer* finger = nullptr;
        // Saves the screen under that file name; may be empty.
        std::function<void(const std::string& name)> screenshot;
        // The scenario's "play" block; null when the run has no scenario.
        nlohmann::json play;
    };

    explicit Visit(std::string name) : name_(std::move(name)) {}
    virtual ~Visit() = default;
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

    const std::string& name() const { return name_; }
    // The own results the play settles before this visit starts.
    virtual int handsBefore() const { return 1; }
    void start(Context context);
    void update(float dt);
    bool done() const { return next_ >= steps_.size() && !failed_; }
    bool failed() const { return failed_; }

protected:
    struct Step {
        // What the step waits for, said in its give-up line "no WHAT": a noun with no article.
        std::string what;
        // True once the step may act; called each frame until then.
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void step(std::string what, std::function<bool()> ready, std::function<void()> act = {});

    // The player card, by its name in the popup registry.
    static constexpr const char* kCardPopup = "gamer";
    // Above the content of a popup that closes on its backdrop (the card, the share sheet): a point
    // of the backdrop.
    static constexpr eng::Vec2 kAbovePopup{375, 1200};

    const Context& context() const { return context_; }
    // A tap on the centre of the node; returns that point.
    eng::Vec2 tap(const std::shared_ptr<eng::Node>& node);
    void tapAt(const eng::Vec2& at);
    void screenshot(const std::string& name);
    // Drawn and at rest: found, on the screen, and running no action of its own (its slide or fade
    // has finished).
    static bool settled(const std::shared_ptr<eng::Node>& node);
    // The popups drawn now, bottom to top: the drawn children of the table's popup layer. A popup
    // covers the screen, so the top one takes every touch (the straddle window, opened at a hand's
    // start, lies over a popup opened before it).
    static std::vector<std::shared_ptr<eng::Node>> popups();
    // Drawn, and the top popup: no other popup lies over it.
    static bool onTop(const std::shared_ptr<eng::Node>& popup);

private:
    std::string name_;
    Context context_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double stepAt_ = 0;
    double now_ = 0;
    bool failed_ = false;
};
