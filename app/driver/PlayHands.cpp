/*
 * Plays hands at the table as a person would, by touching the widgets that are drawn, and stops
 * with a printed reason when an expected widget or answer stays away. Each update() advances one
 * clock, moves the finger, follows the hand from the cached desk and then lets the current stage
 * act: entering, seating, playing or visiting. A touch spans several frames: the code that starts
 * it records in pending_ what it was for, and lifted() settles that once the finger is up.
 * Screenshots follow the streets of hand_ and run a layout check first, so update() must observe
 * the scene after each frame's work. Visits borrow the same finger and start only between touches.
 */
#include "app/driver/PlayHands.h"

#include "app/driver/SceneProbe.h"
#include "app/driver/visits/VisitTable.h"
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/core/Node.h"
#include "res/config/GameStatus.h"

#include <cstdio>

namespace {

// Names of the widgets on the road, as the layouts and the table name them.
constexpr const char* kGuide = "GuideView";
constexpr const char* kSitDown = "btn_sitdown";
constexpr const char* kPopup = "supply";
constexpr const char* kPopupOk = "btn_ok";
constexpr const char* kStraddle = "straddle";
constexpr const char* kBar = "my_bnt_layer";
constexpr const char* kFold = "btn_fold";
constexpr const char* kCall = "btn_fll";
constexpr const char* kCheck = "btn_look";
constexpr const char* kRaise = "btn_add";
constexpr const char* kConfirm = "btn_sure";
constexpr const char* kToast = "toast";

// streetName() indexes this with the enum's integer value, so the order here has to follow the
// Street values; None has no entry and is handled before the lookup.
constexpr const char* kStreetNames[] = {"preflop", "flop", "turn", "river", "result"};

const char* streetName(PlayHands::Street s) {
    return s == PlayHands::Street::None ? "none" : kStreetNames[static_cast<int>(s)];
}

// Counts of one or two cards still give Preflop, so a board that is only partly known does not
// start the flop: 2 gives Preflop, 3 Flop, 4 Turn, 5 River.
PlayHands::Street streetOfCards(std::size_t cards) {
    return cards >= 5   ? PlayHands::Street::River
           : cards >= 4 ? PlayHands::Street::Turn
           : cards >= 3 ? PlayHands::Street::Flop
                        : PlayHands::Street::Preflop;
}

const char* actionName(PlayHands::Action a) {
    switch (a) {
    case PlayHands::Action::Check:
        return "check";
    case PlayHands::Action::Call:
        return "call";
    case PlayHands::Action::Raise:
        return "raise";
    case PlayHands::Action::Fold:
        return "fold";
    }
    return "?";
}

// The result points into the desk's own map and is not a copy, so use it within the call and do
// not keep it across frames. It is null without an own uin or without a record for it.
const DeskUser* ownRecord(const Desk& d) {
    const auto uin = Desk::myUin();
    if (!uin) {
        return nullptr;
    }
    const auto it = d._user.find(*uin);
    return it == d._user.end() ? nullptr : &it->second;
}

} // namespace

// The seed is read from options_ after the move, so options_ has to be initialized before rng_.
// The caller's screenshot function is moved into a wrapper that checks the layout first, which
// also happens when the caller gave none. The wrapper captures this, so the object must stay at
// its address while the callback is in use.
PlayHands::PlayHands(Options options) : options_(std::move(options)), rng_(options_.seed) {
    options_.screenshot = [this, save = std::move(options_.screenshot)](const std::string& name) {
        checkLayout(name);
        if (save) {
            save(name);
        }
    };
    for (const std::string& name : options_.visits) {
        // A name without a row adds no visit, so visits_ can be shorter than the list of names;
        // visitAt_ counts in visits_.
        if (const VisitTable::Row* row = VisitTable::find(name)) {
            visits_.push_back(row->make());
        }
    }
}

// A desk object without a desk id counts as no desk. The pointer is borrowed from the cache, so it
// is fetched anew wherever it is needed.
const Desk* PlayHands::desk() {
    const auto& d = Cache::instance().desk;
    return d && d->deskid ? d.get() : nullptr;
}

// Both the seat list and the own status have to agree; a missing status is read as 0.
bool PlayHands::seated(const Desk& d) {
    const DeskUser* own = ownRecord(d);
    return own && d.getSitDownByUin(own->uin) &&
           UserStatus::isSeated(static_cast<int>(own->status.value_or(0)));
}

int PlayHands::handNumber() const {
    return hand_ ? hand_->number : 0;
}

PlayHands::Street PlayHands::street() const {
    return hand_ ? hand_->street : Street::None;
}

// Faults are only printed and counted by the checker; they do not stop the play.
void PlayHands::checkLayout(const std::string& name) {
    for (const std::string& line : layout_.check()) {
        std::printf("texas: layout fault in %s: %s\n", name.c_str(), line.c_str());
    }
}

// This only prints and sets the stage, it does not throw, so a caller has to return by itself
// where later steps would still act. The next update() then does nothing but add to the clock.
void PlayHands::fail(const std::string& why) {
    std::printf("texas: play stopped: %s\n", why.c_str());
    std::printf("texas: %s\n", layout_.summary().c_str());
    stage_ = Stage::Failed;
}

std::string PlayHands::summary() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "played %d hands through the table's buttons: %d own actions, each a touch (%d checks, "
                  "%d calls, %d raises, %d folds), %d buy-ins through the popup",
                  handsPlayed_, actions(), checks_, calls_, raises_, folds_, buyIns_);
    return line;
}

// Checks run inside advance() and compare the scene with the transforms noted at the end of the
// previous frame. Observing before advance() would hide movement made between the two frames, and
// things in flight would be judged as resting.
void PlayHands::update(float dt) {
    advance(dt);
    if (stage_ != Stage::Done && stage_ != Stage::Failed) {
        // Where the scene stands after this frame: the next frame's checks judge what has come to rest.
        layout_.observe();
    }
}

// now_ is the sum of the frame times and the clock for every wait and deadline here, so they
// follow the frames' time and not the wall clock.
void PlayHands::advance(float dt) {
    now_ += dt;
    if (stage_ == Stage::Done || stage_ == Stage::Failed) {
        return;
    }
    // Comparing busy before and after the update finds the one frame in which a touch ends, so
    // lifted() runs once for each. A visit's touches end here too, but pending_ is None during a
    // visit and lifted() then does nothing.
    const bool fingerDown = finger_.busy();
    finger_.update();
    if (fingerDown && !finger_.busy()) {
        lifted();
    }
    // Runs in every live stage, visits included, so that streets and their screenshots are not
    // missed while something else is being touched.
    followHand();
    // A due visit waits until no touch is under way and none awaits its result, otherwise the
    // visit would take over the finger in the middle of a raise. visitsDue_ stays set until then.
    if (visitsDue_ && !finger_.busy() && pending_ == Pending::None &&
        (stage_ == Stage::Playing || stage_ == Stage::Seating)) {
        visitsDue_ = false;
        resume_ = stage_;
        stage_ = Stage::Visiting;
        startVisit();
    }
    if (stage_ == Stage::Visiting) {
        visit(dt);
        return;
    }
    if (stage_ != Stage::Playing && stage_ != Stage::Seating) {
        if (stage_ == Stage::Entering) {
            const Desk* d = desk();
            if (d && (seated(*d) || !SceneProbe::findAll(kSitDown).empty())) {
                std::printf("texas: at the table; %s\n",
                            seated(*d) ? "already seated" : "looking for a seat");
                stage_ = seated(*d) ? Stage::Playing : Stage::Seating;
                // Both deadlines start afresh, so the time spent on entering counts neither
                // against finding a seat nor against waiting for a hand.
                stageAt_ = lastHandAt_ = now_;
            } else if (now_ - stageAt_ > kGiveUp * 2) {
                fail("no table with a free seat was drawn");
            }
        }
        return;
    }
    if (finger_.busy()) {
        return;
    }
    // The new-player guide takes every touch while it is up: a person taps through it first.
    if (const auto guide = SceneProbe::find(kGuide)) {
        // The touch goes to the guide's local origin, not its centre. pending_ stays None, so
        // nothing is checked afterwards; if the guide is still up when the finger lifts, it is
        // touched again.
        const eng::Vec2 at = guide->convertToWorldSpace(eng::Vec2::ZERO);
        finger_.tap(at);
        std::printf("texas: a touch on the new-player guide at (%.0f, %.0f)\n", at.x, at.y);
        return;
    }
    if (stage_ == Stage::Seating) {
        seat();
    } else {
        play();
    }
}

// ---------------------------------------------------------------------------------------------
// The seat and the buy-in

void PlayHands::seat() {
    // The cases are tried in order of progress: seated already, popup open, popup closed after its
    // OK, and only then a free seat to press. Pressing a seat earlier could interrupt a buy-in
    // that is still being answered.
    const Desk* d = desk();
    if (d && seated(*d)) {
        const DeskUser* own = ownRecord(*d);
        std::printf("texas: seated at seat %lld with %lld chips\n",
                    static_cast<long long>(own->seatid.value_or(-1)),
                    static_cast<long long>(own->chips.value_or(0)));
        stage_ = Stage::Playing;
        stageAt_ = lastHandAt_ = now_;
        // The marks of this buy-in are cleared so that a later loss of the seat starts with a
        // fresh popup; seatPresses_ is reset in play() when that happens.
        seatPressedAt_.reset();
        popupSeenAt_.reset();
        okPressed_ = false;
        return;
    }
    if (const auto popup = SceneProbe::find(kPopup)) {
        if (!popupSeenAt_) {
            popupSeenAt_ = now_;
            okPressed_ = false;
        }
        // OK is pressed once per popup. The deadline still counts from when the popup was first
        // seen, not from the press.
        if (okPressed_) {
            if (now_ - *popupSeenAt_ > kGiveUp) {
                fail("the buy-in popup stays open after its OK was pressed");
            }
            return;
        }
        const auto ok = SceneProbe::find(kPopupOk, popup);
        // A person reads the popup first; OK is enabled once the buy-in information is there.
        if (SceneProbe::pressable(ok) && now_ - *popupSeenAt_ >= think_) {
            const eng::Vec2 at = press(ok);
            // lifted() only clears this mark: whether the touch worked shows in the popup closing
            // and the seat appearing, which seat() watches itself.
            pending_ = Pending::Seat;
            okPressed_ = true;
            ++buyIns_;
            std::printf("texas: buy-in through the popup \"%s\": a touch on %s at (%.0f, %.0f)\n", kPopup,
                        kPopupOk, at.x, at.y);
        } else if (now_ - *popupSeenAt_ > kGiveUp) {
            fail("the buy-in popup's OK stays disabled");
        }
        return;
    }
    if (popupSeenAt_ && okPressed_) {
        // Bought in: the seat follows with the answer.
        if (now_ - *popupSeenAt_ > kGiveUp) {
            fail("bought in through the popup, but not seated");
        }
        return;
    }
    // A popup that closed without its OK being pressed is forgotten, so the next one gets its full
    // reading time.
    popupSeenAt_.reset();
    // Gives the last press a third of kGiveUp to bring a popup or a seat before another button is
    // tried.
    if (seatPressedAt_ && now_ - *seatPressedAt_ < kGiveUp / 3) {
        return;
    }
    std::vector<std::shared_ptr<eng::Node>> free;
    for (const auto& b : SceneProbe::findAll(kSitDown)) {
        if (SceneProbe::pressable(b)) {
            free.push_back(b);
        }
    }
    // No sixth press is made. Presses lie at least a third of kGiveUp apart, so the fifth comes at
    // least four thirds after the first, and the wait after it ends in failure unless a visit has
    // restarted stageAt_ meanwhile.
    if (free.empty() || seatPresses_ >= 5) {
        if (now_ - stageAt_ > kGiveUp) {
            fail(free.empty() ? "no sit-down button to press"
                              : "five presses of sit-down buttons gave no seat");
        }
        return;
    }
    // The distribution includes both bounds, hence size - 1; the empty list has been turned away
    // above, where the subtraction would wrap.
    const auto& button = free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(rng_)];
    const eng::Vec2 at = press(button);
    pending_ = Pending::Seat;
    std::printf("texas: a touch on the sit-down button %s at (%.0f, %.0f)\n", kSitDown, at.x, at.y);
    think_ = std::uniform_real_distribution<double>(0.5, 1.2)(rng_);
    seatPressedAt_ = now_;
    ++seatPresses_;
}

// ---------------------------------------------------------------------------------------------
// Hands, streets and screenshots

void PlayHands::followHand() {
    const Desk* d = desk();
    if (!d) {
        return;
    }
    const DeskUser* own = ownRecord(*d);
    // The rising edge of this value, against wasDealtIn_, is what opens a hand; the level alone
    // would open one in every frame.
    const bool dealtIn = d->status.value_or(0) == 1 && own && d->getSitDownByUin(own->uin) &&
                         UserStatus::isInHand(static_cast<int>(own->status.value_or(0)));
    const bool settled = !hand_ || hand_->shot[static_cast<int>(Street::Result)];
    // A hand of our own begins when we are dealt in after a hand that is over (or none yet). A next
    // hand dealt before the settlement's screenshot was due ends the last one with it.
    if (dealtIn && !wasDealtIn_ && !settled && hand_->street == Street::Result) {
        shoot(Street::Result);
        // The result screenshot can complete the last wanted hand, and then the newly dealt one
        // must not be opened.
        if (stage_ == Stage::Done) {
            return;
        }
    }
    // The result mark is read again instead of using settled, because shoot() may just have set
    // it. A rising edge while the current hand is still unfinished opens nothing, so one hand is
    // not counted twice.
    if (dealtIn && !wasDealtIn_ && (!hand_ || hand_->shot[static_cast<int>(Street::Result)])) {
        hand_ = Hand{};
        hand_->number = ++handsStarted_;
        hand_->street = Street::Preflop;
        hand_->streetAt = hand_->dealtAt = now_;
        lastHandAt_ = now_;
        std::printf("texas: hand %d dealt\n", hand_->number);
    }
    wasDealtIn_ = dealtIn;
    if (!hand_ || hand_->shot[static_cast<int>(Street::Result)]) {
        // Only Playing has this deadline: while a seat is sought or a visit runs, missing hands
        // are expected.
        if (stage_ == Stage::Playing && now_ - lastHandAt_ > kNoHand) {
            fail("no hand dealt in for " + std::to_string(static_cast<int>(kNoHand)) + " s");
        }
        return;
    }
    // Dealing waits while the straddle window is open: the preflop clock starts when it closes.
    if (hand_->street == Street::Preflop && !hand_->shot[static_cast<int>(Street::Preflop)] &&
        SceneProbe::find(kStraddle)) {
        // Both clocks are pushed forward in each frame the window is open, so neither the
        // screenshot wait nor the hole card wait runs down behind it.
        hand_->streetAt = hand_->dealtAt = now_;
    }
    // The hole cards may come with a later push than the hand's start.
    if (!hand_->holeCards && hand_->street == Street::Preflop) {
        const auto& cards = d->play_info.cards;
        // Cards equal to the last hand's are taken as left over from it. Should the same cards
        // really be dealt again, the kNoHoleCards limit lets the hand go on without them being
        // recognized.
        const bool known = cards.size() >= 2 && cards != lastHoleCards_;
        if (known || now_ - hand_->dealtAt >= kNoHoleCards) {
            hand_->holeCards = true;
            hand_->streetAt = now_;
            if (known) {
                lastHoleCards_ = cards;
            }
        }
    }
    // The end of the hand outranks the number of shared cards, so a hand won before the flop goes
    // straight from Preflop to Result.
    const Street s = d->isGameOverSettling || d->status.value_or(0) != 1
                         ? Street::Result
                         : streetOfCards(d->getShareCards().size());
    // A street only moves forward, which relies on the Street values rising in playing order. Only
    // the street being left is caught up: on a jump from Preflop to Result, no flop, turn or river
    // picture is taken.
    if (s > hand_->street) {
        // A street that passed before its screenshot was due is taken now, as the next one starts.
        if (!hand_->shot[static_cast<int>(hand_->street)]) {
            shoot(hand_->street);
        }
        hand_->street = s;
        hand_->streetAt = now_;
        // Later streets do not depend on the hole cards, and without this shootDue() would hold
        // back every further picture of a hand whose cards never came.
        hand_->holeCards = true;
    }
    shootDue();
}

void PlayHands::shootDue() {
    // The wait runs from streetAt, which for the preflop is reset when the hole cards are known,
    // so the picture is not taken before they have had time to be drawn.
    if (!hand_ || hand_->street == Street::None || hand_->shot[static_cast<int>(hand_->street)] ||
        !hand_->holeCards) {
        return;
    }
    const Street s = hand_->street;
    const double wait = s == Street::Preflop  ? kPreflopShot
                        : s == Street::Flop   ? kFlopShot
                        : s == Street::Result ? kResultShot
                                              : kStreetShot;
    if (now_ - hand_->streetAt >= wait) {
        shoot(s);
    }
}

// Needs an open hand_. The mark is set before the callback, so the street is not shot twice; hand
// 3 on the flop gives "hand03_flop.png". The Result picture is also what counts a hand as played.
void PlayHands::shoot(Street street) {
    hand_->shot[static_cast<int>(street)] = true;
    char name[64];
    std::snprintf(name, sizeof name, "hand%02d_%s.png", hand_->number, streetName(street));
    if (options_.screenshot) {
        options_.screenshot(name);
    }
    if (street == Street::Result) {
        ++handsPlayed_;
        std::printf("texas: hand %d settled (%d of %d)\n", hand_->number, handsPlayed_, options_.hands);
        // During a visit nothing is marked due here, because visit() asks nextVisitReady() itself
        // when the current one ends.
        if (stage_ != Stage::Visiting && nextVisitReady()) {
            visitsDue_ = true;
        }
        finishIfDone();
    }
}

void PlayHands::finishIfDone() {
    // Enough hands are not sufficient: the play goes on while visits remain, even past
    // options_.hands if a visit asks for more results. A running visit is left to finish, and
    // visit() calls this again afterwards.
    if (handsPlayed_ >= options_.hands && visitAt_ >= visits_.size() && stage_ != Stage::Visiting &&
        stage_ != Stage::Failed) {
        std::printf("texas: %s\n", summary().c_str());
        std::printf("texas: %s\n", layout_.summary().c_str());
        stage_ = Stage::Done;
    }
}

// ---------------------------------------------------------------------------------------------
// Visits

bool PlayHands::nextVisitReady() const {
    // Only the next visit in line is asked, so one that is ready does not overtake an earlier one
    // that still waits for hands.
    return visitAt_ < visits_.size() && handsPlayed_ >= visits_[visitAt_]->handsBefore();
}

void PlayHands::startVisit() {
    visits_[visitAt_]->start({&finger_, options_.screenshot, options_.play});
}

void PlayHands::visit(float dt) {
    // While this is set, visitAt_ already names the next visit, which has not been started; it
    // must not be updated before startVisit(). The wait ends when the toasts are gone or after
    // kToastWait at the latest.
    if (betweenVisitsSince_) {
        // A person reads the toasts of the last visit before going on to the next.
        if (SceneProbe::find(kToast) && now_ - *betweenVisitsSince_ < kToastWait) {
            return;
        }
        betweenVisitsSince_.reset();
        startVisit();
        return;
    }
    Visit& v = *visits_[visitAt_];
    v.update(dt);
    if (v.failed()) {
        fail("the visit " + v.name() + " was blocked");
        return;
    }
    if (!v.done()) {
        return;
    }
    if (++visitAt_ < visits_.size() && nextVisitReady()) {
        betweenVisitsSince_ = now_;
        return;
    }
    // Over, or the next one waits for a later result while the hands go on.
    stage_ = resume_;
    // The time spent in visits must not count as time without a seat or a hand.
    stageAt_ = lastHandAt_ = now_;
    finishIfDone();
}

// ---------------------------------------------------------------------------------------------
// Own turns

void PlayHands::play() {
    const Desk* d = desk();
    // With a touch still to be settled the stage is kept, so that lifted() or the confirm step can
    // finish what was begun.
    if (d && !seated(*d) && pending_ == Pending::None) {
        // Out of chips or stood up: back to a seat, through the popup again.
        std::printf("texas: no longer seated; looking for a seat\n");
        stage_ = Stage::Seating;
        stageAt_ = now_;
        seatPresses_ = 0;
        return;
    }
    // This button goes before the action bar. pending_ stays None, so its touch is neither checked
    // nor counted as an action.
    if (options_.ownPanelButton && pending_ == Pending::None) {
        if (const auto button = options_.ownPanelButton()) {
            const eng::Vec2 at = press(button);
            std::printf("texas: hand %d, %s: a touch on %s at (%.0f, %.0f)\n", handNumber(),
                        streetName(street()), button->getName().c_str(), at.x, at.y);
            return;
        }
    }
    const auto bar = SceneProbe::find(kBar);
    // Second half of a raise: the drag has ended and its confirm button is awaited for 3 seconds
    // from the lift. action_ is still Raise, so the confirm touch is settled and counted as the
    // raise.
    if (pending_ == Pending::Confirm) {
        const auto confirm = bar ? SceneProbe::find(kConfirm, bar) : nullptr;
        if (SceneProbe::pressable(confirm)) {
            pressedWhat_ = kConfirm;
            pressedAt_ = press(confirm);
            pending_ = Pending::Action;
        } else if (now_ - pendingAt_ > 3) {
            fail("the raise slider opened no confirm button");
        }
        return;
    }
    const auto fold = bar ? SceneProbe::find(kFold, bar) : nullptr;
    // A pressable fold button is the sign that it is our turn. When it is gone the opening time is
    // dropped, so the next turn draws a new thinking time.
    if (!SceneProbe::pressable(fold)) {
        barOpenAt_.reset();
        return;
    }
    if (!barOpenAt_) {
        barOpenAt_ = now_;
        think_ = std::uniform_real_distribution<double>(0.6, 1.4)(rng_);
    }
    // Acting could move the hand to its next street, so the current street's picture is taken
    // first.
    const bool shotPending =
        hand_ && hand_->street != Street::None && !hand_->shot[static_cast<int>(hand_->street)];
    if (now_ - *barOpenAt_ < think_ || shotPending) {
        return;
    }
    act(bar);
}

void PlayHands::act(const std::shared_ptr<eng::Node>& bar) {
    const auto check = SceneProbe::find(kCheck, bar);
    const auto call = SceneProbe::find(kCall, bar);
    const auto raise = SceneProbe::find(kRaise, bar);
    const auto fold = SceneProbe::find(kFold, bar);
    const bool canCheck = SceneProbe::pressable(check);
    const bool canCall = SceneProbe::pressable(call);
    const bool canRaise = SceneProbe::pressable(raise);
    // Weights of a careful player: mostly check or call, sometimes raise, fold only facing a bet.
    const double wCheck = canCheck ? 70 : 0;
    const double wCall = canCall ? 60 : 0;
    const double wRaise = canRaise ? (canCheck ? 30 : 20) : 0;
    // Folding has no weight when checking is free. Facing a bet with call and raise open the
    // weights are 0, 60, 20, 20, so a call comes in 60 of 100 cases; with only a call open they
    // are 60 to 40. Since play() requires a pressable fold, the weights are never all zero.
    const double wFold = canCheck ? 0 : (canRaise ? 20 : 40);
    // The drawn index is cast to Action, so the weights have to stand in the order of its values.
    std::discrete_distribution<int> pick({wCheck, wCall, wRaise, wFold});
    action_ = static_cast<Action>(pick(rng_));
    pendingAt_ = now_;
    switch (action_) {
    case Action::Check:
        pressedWhat_ = kCheck;
        pressedAt_ = press(check);
        break;
    case Action::Call:
        pressedWhat_ = kCall;
        pressedAt_ = press(call);
        break;
    case Action::Fold:
        pressedWhat_ = kFold;
        pressedAt_ = press(fold);
        break;
    case Action::Raise: {
        // The raise button dragged up opens the slider and sets the amount: a small raise, a tenth
        // to two fifths of the way up.
        const eng::Vec2 from = SceneProbe::centre(*raise);
        const float up = std::uniform_real_distribution<float>(48, 190)(rng_);
        finger_.drag(from, from + eng::Vec2{0, up}, 6);
        std::printf("texas: hand %d, %s: %s dragged up %.0f points from (%.0f, %.0f)\n", handNumber(),
                    streetName(street()), kRaise, up, from.x, from.y);
        // Returns before the Action mark below: the drag only sets the amount, and the bar is
        // expected to stay open until the confirm button is pressed.
        pending_ = Pending::RaiseDrag;
        return;
    }
    }
    pending_ = Pending::Action;
}

// Starts the touch and returns before its effect is known; the caller sets pending_ when lifted()
// has something to settle. The button must not be null.
eng::Vec2 PlayHands::press(const std::shared_ptr<eng::Node>& button) {
    const eng::Vec2 at = SceneProbe::centre(*button);
    finger_.tap(at);
    return at;
}

// The finger is lifted: an action's touch must have closed the action bar at once, and a raise's
// drag must bring its confirm button.
void PlayHands::lifted() {
    const Pending p = pending_;
    if (p == Pending::Seat) {
        pending_ = Pending::None;
    } else if (p == Pending::RaiseDrag) {
        pending_ = Pending::Confirm;
        pendingAt_ = now_;
    } else if (p == Pending::Action) {
        pending_ = Pending::None;
        const auto bar = SceneProbe::find(kBar);
        // Looked at in the very frame the finger lifts, so a bar that closes later counts as a
        // failed touch. The counters below are reached only after this test, so a touch without
        // effect is not counted as an action.
        if (bar && SceneProbe::pressable(SceneProbe::find(kFold, bar))) {
            fail(std::string("the touch on ") + pressedWhat_ + " for a " + actionName(action_) +
                 " changed nothing: the action bar stays open");
            return;
        }
        barOpenAt_.reset();
        switch (action_) {
        case Action::Check:
            ++checks_;
            break;
        case Action::Call:
            ++calls_;
            break;
        case Action::Raise:
            ++raises_;
            break;
        case Action::Fold:
            ++folds_;
            break;
        }
        std::printf("texas: hand %d, %s: %s by a touch on %s at (%.0f, %.0f)\n", handNumber(),
                    streetName(street()), actionName(action_), pressedWhat_.c_str(), pressedAt_.x,
                    pressedAt_.y);
    }
}
