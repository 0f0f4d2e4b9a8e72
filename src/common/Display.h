// Display: the small pieces of animation that several screens share. The waiting label of the table
// between hands (with its shuffle animation) and its loading twin, the circular head image cut by the
// native bridge, a touch blocker, a repeating local timer run as one action on a node, and the radial
// countdown ring drawn around a seat or a button, coloured from green through yellow to red as its
// time runs out (Util::getGradualValue). No state of its own: every operation is static, and what
// it makes belongs to the node it is put on.
//
// The countdown ring (`CountDown`) advances on its own per-frame update, keyed to the ring node, so it
// never replaces an update of the parent and stops when the ring is removed. One ring per parent
// runs: a second addCountDown on the same parent stops the updates of the earlier ring (which stays
// where it is). Callbacks, every frame while the ring runs: on tick (remaining) while time is left;
// once no time is left, on done () on that frame and on every later frame until the caller removes
// the ring (callers remove it from their on-done). Never after the ring is removed.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Action;
class Label;
class ProgressTimer;
class Sprite;
namespace ui {
class Widget;
}
} // namespace eng

// The radial countdown ring made by Display::addCountDown. Children by tag: the background disc 100,
// the outer ring 101, the inner ring 102, the seconds label 103 (each only when asked for).
class CountDown : public eng::Node {
public:
    static constexpr const char* TAG = "CountDown";
    static constexpr int TAG_BG = 100;
    static constexpr int TAG_OUT = 101;
    static constexpr int TAG_INNER = 102;
    static constexpr int TAG_TEXT = 103;
    static constexpr const char* NODE_NAME = "Display.countDown";
    static constexpr const char* UPDATE_KEY = "Display.countDown";

    // Each optional; see the defaults.
    struct Options {
        float posx = 0;
        float posy = 0;
        int zorder = 1;
        double defaultTime = 20;        // the full time of the ring, in seconds
        bool bolBg = false;             // the background disc
        bool bolInner = false;          // the inner ring, which keeps its first fill
        std::optional<bool> bolInnerEx; // the inner ring, following the time
        bool bolOut = false;            // the outer ring, following the time and taking the colour
        bool bolText = false;           // the seconds label
        std::optional<bool> isMy;       // the player's own ring images
        bool notTextColor = false;      // the seconds label keeps its colour
        std::string timeUnit;           // written after the seconds
        int opacity = 155;              // of the inner ring
    };

    using Tick = std::function<void(double remaining)>;
    using Done = std::function<void()>;

    // Starts again from `seconds` (taken as a whole number): the ring full and green; a total of 1
    // when the time is 0.
    void resetRemainTime(double seconds);

    double remaining() const { return remaining_; }
    double total() const { return total_; }
    // Seconds of the countdown already gone (never below 0).
    double gone() const { return std::max(0.0, total_ - remaining_); }

private:
    friend class Display;
    void onFrame(float dt);

    Options options_;
    double remaining_ = 0;
    double total_ = 20;
    Tick onTick_;
    Done onDone_;
};

class Display {
public:
    static constexpr const char* TAG = "Display";

    // The waiting label of the table: a node holding the label (font1, 25) at (W/2, 0.58 H + 28), in
    // the pot label's place above the toasts' band, with the desk's state text (owner's pause; else
    // pool or multi-run settlement by `settleStatus`; else "login008"), and, unless `noSprite`, the
    // twelve-image shuffle animation 64 above it.
    static std::shared_ptr<eng::Node> shuffleAni(std::optional<int> settleStatus, bool noSprite = false);
    // The same label over the eleven-image loading animation instead.
    static std::shared_ptr<eng::Node> loadingAni(std::optional<int> settleStatus, bool noSprite = false);
    // The images of the loading animation: the resource pattern `loadingPng` with its "%02d" numbered
    // 01 to 11 (the rest of the pattern taken as it stands).
    static std::vector<std::string> loadingFrames();
    static constexpr int LOADING_FRAMES = 11;
    static constexpr float LOADING_FRAME_TIME = 0.15f;

    // The image cut to the circle of the resource `mask_png` by the native bridge; nothing without a
    // file or when the bridge cannot cut it.
    static std::shared_ptr<eng::Sprite> getCircleHead(const std::optional<std::string>& file);
    // The path of that circular image (the mask and the image found through the resource lookup, so
    // a resource path and a full path both serve); "" when it cannot be made.
    static std::string circleImage(const std::string& file);

    // Every touch that begins while the node is on the scene is claimed and swallowed.
    static void closeTouch(const std::shared_ptr<eng::Node>& node);

    // One action on the node: a wait of `delay` seconds when its whole part is above 0, on start,
    // then every `interval` seconds count - 1 goes to on tick; after `count` ticks one more interval
    // and on done. A count of 0 or less ticks without end (the count passed on goes negative).
    // Nothing for an absent or cleaned-up node. Callbacks never run after the node is gone.
    using NodeTick = std::function<void(const std::shared_ptr<eng::Node>& node, int remaining)>;
    using NodeEvent = std::function<void(const std::shared_ptr<eng::Node>& node)>;
    static std::shared_ptr<eng::Action> addLocalTimer(const std::shared_ptr<eng::Node>& node, int count,
                                                      float interval, float delay, NodeTick onTick,
                                                      NodeEvent onDone = {}, NodeEvent onStart = {});
    static void removeLocalTimer(const std::shared_ptr<eng::Node>& node,
                                 const std::shared_ptr<eng::Action>& action);

    // The countdown ring on `parent` with `remaining` seconds left; nothing for an absent or
    // cleaned-up parent. See the file comment for its callbacks.
    static std::shared_ptr<CountDown> addCountDown(const std::shared_ptr<eng::Node>& parent, double remaining,
                                                   CountDown::Tick onTick, CountDown::Done onDone,
                                                   const CountDown::Options& options = {});
    // Removes the ring (when given) and stops every ring update of the parent.
    static void removeCountDown(const std::shared_ptr<eng::Node>& parent,
                                const std::shared_ptr<eng::Node>& countDown);

    // Pop a view in and out (nothing in the table runs them): a pop-in from 0.5 to full size, a
    // bouncing scale-in from 0, and a shrink-out to 0 that calls `done`.
    // Loads the layout of a resource-table key and adds it to `node`, centred in the node's size (a
    // layout drawn for the design height stays centred on a taller or shorter screen). Nothing (logged
    // with `owner`) when it cannot be loaded.
    static std::shared_ptr<eng::ui::Widget> addCentredLayout(eng::Node& node, const std::string& resKey,
                                                             const std::string& owner);
    static std::shared_ptr<eng::Action> popIn(const std::shared_ptr<eng::Node>& node);
    static std::shared_ptr<eng::Action> bounceIn(const std::shared_ptr<eng::Node>& node);
    static std::shared_ptr<eng::Action> shrinkOut(const std::shared_ptr<eng::Node>& node,
                                                  std::function<void()> done = {});
    // Kept empty.
    static void showWait() {}
    static void hideWait() {}
};
