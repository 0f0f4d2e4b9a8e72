// PlayHands: plays real hands at the desk through the table's own buttons, as a person would
// (`texas --play-hands N`). After the entry it presses the sit-down button of a free seat, buys in
// with the OK of the "supply" popup when the popup opens, and on each own turn presses a button of
// the own action bar: a seeded choice of check, call, raise (the raise button dragged up the slider,
// then confirm) and fold (only when checking is not free). Every press is a touch injected at the
// button's point on the screen (TouchPlayer) and every button is found by its name in the scene
// (SceneProbe): a button that is covered, hidden or disabled is not pressed. It reads the desk model
// (never writes it) to know the hand, the street and the settlement, and asks for a screenshot at
// each street and at each settlement of the hands it is dealt into ("hand01_preflop.png",
// "hand01_flop.png", "hand01_turn.png", "hand01_river.png", "hand01_result.png", ...).
//
// It raises no event and sends no request: everything it does reaches the client through the touch
// screen, and the table's own widgets do the rest. It is done once N hands of its own are settled;
// it gives up (failed(), with a line saying why) when the road is blocked for longer than a person
// would wait: no seat to press, a popup whose OK stays disabled, a press that changes nothing, no
// hand dealt. Each step is printed as a line starting "texas:".
//
// Every screenshot, its own and its visits', is checked first by the layout check (LayoutCheck): each
// fault is a line "texas: layout fault in NAME: ...", and the end of the play says
// "texas: layout checks S, faults F". Each frame ends by telling the check where the scene stands, so
// that a screenshot taken while cards fly or a panel slides judges only what rests.
//
// After an own result (its screenshot taken and no gesture of its own under way) it takes the visits
// named in its options, in order, one at a time, each with the same finger (app/driver/visits/,
// VisitTable), as far as their number of results before them (Visit::handsBefore, 1 for most) has been
// settled; a visit that follows another begins once the toasts on the screen have gone (at most
// kToastWait s), as a person reads them first; a visit that needs more waits, with those after it,
// while the hands go on. During a visit it follows the hands and takes their screenshots but presses
// nothing of its own. A visit that gives up stops the play (failed()). Done once the visits are over
// and N hands of its own are settled (it plays on past N until the last visit is taken).
// Frame-loop thread only: update() once per frame, after the engine's tick.
#pragma once

#include "app/driver/LayoutCheck.h"
#include "app/driver/TouchPlayer.h"
#include "app/driver/visits/Visit.h"
#include "engine/core/math/Vec2.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace eng {
class Node;
}
class Desk;

class PlayHands {
public:
    static constexpr const char* TAG = "PlayHands";
    // Seconds a person waits before giving up on a step of the road.
    static constexpr double kGiveUp = 30;
    // Seconds without a hand dealt in before giving up.
    static constexpr double kNoHand = 180;
    // A street's screenshot is taken once the table has drawn it: this long after the street's cards
    // reach the desk model (the hole cards' deal, the flop's landing and spread, the turn's or river's
    // flip), and the settlement's once its cards are shown and its winners named. The server does not
    // wait for the table's animations, so the own turn may come before: the own action waits for the
    // shot. A street that ends sooner is taken as the next one starts. The preflop clock starts once
    // the own hole cards are known and the straddle window (when the desk has one) has closed.
    static constexpr double kPreflopShot = 2.6;
    static constexpr double kFlopShot = 3.4;
    static constexpr double kStreetShot = 2.5;
    static constexpr double kResultShot = 4.2;
    // Dealt in without the own hole cards in the model: the preflop clock starts anyway after this.
    static constexpr double kNoHoleCards = 6.0;
    // Seconds the next visit waits at most for the toasts of the one before to go.
    static constexpr double kToastWait = 5.0;

    struct Options {
        int hands = 1;
        uint32_t seed = 1;
        // Saves the screen under that file name; may be empty.
        std::function<void(const std::string& name)> screenshot;
        // Names of VisitTable rows, taken in this order from the first own result on.
        std::vector<std::string> visits;
        // The scenario's "play" block handed to each visit; null without a scenario.
        nlohmann::json play;
        // Outside a visit, before the own action bar: a button of an own panel to press first, or
        // nothing (an own all-in panel's deal directly, so that the hands keep their pace).
        std::function<std::shared_ptr<eng::Node>()> ownPanelButton;
    };
    enum class Street { None = -1, Preflop, Flop, Turn, River, Result };
    enum class Action { Check, Call, Raise, Fold };

    explicit PlayHands(Options options);
    // The screenshot callback it hands on refers to this object.
    PlayHands(PlayHands&&) = delete;

    void update(float dt);
    bool done() const { return stage_ == Stage::Done; }
    bool failed() const { return stage_ == Stage::Failed; }

    int handsPlayed() const { return handsPlayed_; }
    int actions() const { return checks_ + calls_ + raises_ + folds_; }
    int buyIns() const { return buyIns_; }
    // One line: hands, own actions by kind, buy-ins, touches.
    std::string summary() const;
    // The layout check of every screenshot taken so far (its own and its visits').
    const LayoutCheck& layout() const { return layout_; }

private:
    enum class Stage { Entering, Seating, Playing, Visiting, Done, Failed };
    // What the finger's gesture under way is for.
    enum class Pending { None, Seat, RaiseDrag, Confirm, Action };
    struct Hand {
        int number = 0;
        Street street = Street::None;
        double streetAt = 0;
        double dealtAt = 0;
        // The preflop clock runs once the own hole cards are known (streetAt is then their arrival).
        bool holeCards = false;
        bool shot[5] = {};
    };

    // The frame's steps of the play, before the layout check notes where the scene stands.
    void advance(float dt);
    static const Desk* desk();
    static bool seated(const Desk& d);
    void fail(const std::string& why);
    int handNumber() const;
    Street street() const;

    // --- the seat and the buy-in ---
    void seat();
    // --- hands, streets, screenshots ---
    void followHand();
    void shootDue();
    void shoot(Street street);
    // --- own turns ---
    void play();
    void act(const std::shared_ptr<eng::Node>& bar);
    // A tap on the button's centre; returns that point.
    eng::Vec2 press(const std::shared_ptr<eng::Node>& button);
    void lifted();
    // --- visits ---
    // The next visit is left and its results before it are settled.
    bool nextVisitReady() const;
    void startVisit();
    void visit(float dt);
    // Done once N hands are settled and no visit is left.
    void finishIfDone();

    // Checks the layout of the screen about to be saved under that name and prints each fault.
    void checkLayout(const std::string& name);

    Options options_;
    LayoutCheck layout_;
    std::mt19937 rng_;
    TouchPlayer finger_;
    Stage stage_ = Stage::Entering;
    double now_ = 0;
    double stageAt_ = 0;

    // seat and buy-in
    std::optional<double> seatPressedAt_;
    std::optional<double> popupSeenAt_;
    bool okPressed_ = false;
    int seatPresses_ = 0;

    // hands
    std::optional<Hand> hand_;
    // The own hole cards last seen arriving, so that the next hand's are told from them.
    std::vector<int64_t> lastHoleCards_;
    bool wasDealtIn_ = false;
    int handsStarted_ = 0;
    double lastHandAt_ = 0;
    int handsPlayed_ = 0;

    // own turns
    std::optional<double> barOpenAt_;
    double think_ = 1;
    Pending pending_ = Pending::None;
    double pendingAt_ = 0;
    Action action_ = Action::Check;
    eng::Vec2 pressedAt_;
    std::string pressedWhat_;
    int checks_ = 0, calls_ = 0, raises_ = 0, folds_ = 0;
    int buyIns_ = 0;

    // visits
    std::vector<std::unique_ptr<Visit>> visits_;
    std::size_t visitAt_ = 0;
    // Since when the next visit waits for the toasts of the one before to go; none while a visit runs.
    std::optional<double> betweenVisitsSince_;
    bool visitsDue_ = false;
    // The stage the play goes back to after the visits.
    Stage resume_ = Stage::Playing;
};
