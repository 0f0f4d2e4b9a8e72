/*
 * Turns an emoticon id and two points into the nodes of one throw and counts the throws still
 * running. flightPlan works out the pictures and landing point, and playArmatureAnimation chains
 * flight, sound and skeletal animation from that plan. The count sits in a State that the manager
 * owns and each Ticket holds weakly, so a throw may outlive the manager that started it. init must
 * have registered the animation files before a throw can play them.
 */
#include "modules/game/oxacomponents/InteractPhizManager.h"

#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/Sprite.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

namespace {

std::unique_ptr<InteractPhizManager>& slot() {
    static std::unique_ptr<InteractPhizManager> m;
    return m;
}

// One emoticon's fixed data; `inverted` means it is drawn with the opposite of the flip asked for.
struct PhizRow {
    int id;
    const char* picture;
    const char* sound;
    bool inverted;
};
constexpr PhizRow kRows[] = {
    {INTERACT_PHIZ::TOMATO, "interactPhizReady001", "phiz_oxv_xihongshi", false},
    {INTERACT_PHIZ::CHIKEN, "interactPhizReady002", "phiz_oxv_touji", true},
    {INTERACT_PHIZ::BUCKET, "interactPhizReady004", "phiz_oxv_daoshui", false},
    {INTERACT_PHIZ::BEER, "interactPhizReady006", "phiz_oxv_ganbei", true},
    {INTERACT_PHIZ::FISH, "interactPhizReady005", "phiz_oxv_diaoyu", false},
};
constexpr const char* kChickenSecond = "interactPhizReady003";

} // namespace

// One running throw on the count: counted on as it is made, counted off once, at its animation's
// end or, when its nodes are torn down first, as the last of them lets go of it.
class InteractPhizManager::Ticket {
public:
    // Counts before raising the event, so a handler that reads inFlight already sees this throw.
    explicit Ticket(std::weak_ptr<State> state) : state_(std::move(state)) {
        if (const auto s = state_.lock()) {
            ++s->animNum;
        }
        ko::event().dispatchEvent(ET::SET_USERINFO_OPACITY);
    }
    ~Ticket() { end(); }
    // A copy would count the same throw off a second time.
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    // Safe to call twice: the destructor calls it again after a normal end, and ended_ stops the
    // second count. With two throws running, the first end goes from 2 to 1 silently and the
    // second reaches 0 and raises the event.
    void end() {
        const auto s = state_.lock();
        if (ended_ || !s) {
            return;
        }
        ended_ = true;
        if (--s->animNum <= 0) {
            // init can zero the count while a throw is running; its end would then leave -1.
            s->animNum = 0;
            ko::event().dispatchEvent(ET::RESUME_USERINFO_OPACITY);
        }
    }

private:
    std::weak_ptr<State> state_;
    bool ended_ = false;
};

InteractPhizManager& InteractPhizManager::get() {
    if (!slot()) {
        slot() = std::make_unique<InteractPhizManager>();
    }
    return *slot();
}

// The old State goes with the old manager, so tickets of earlier throws neither change the new
// count nor raise the resume event. References obtained from get before this call are no longer
// valid.
void InteractPhizManager::reset() {
    slot() = std::make_unique<InteractPhizManager>();
}

void InteractPhizManager::init() {
    registered_ = 0;
    for (const auto& name : GameTxt::list("phizStrings")) {
        const std::string file = GameRes::path("chat_animation_" + name);
        // A name without a resource path, or whose file is refused, is skipped and not counted.
        if (!file.empty() && eng::ArmatureDataManager::getInstance().addArmatureFileInfo(file)) {
            ++registered_;
        }
    }
    state_->animNum = 0;
}

std::optional<InteractPhizManager::FlightPlan> InteractPhizManager::flightPlan(const eng::Vec2& to, int id,
                                                                               bool flip) {
    const PhizRow* row = nullptr;
    for (const PhizRow& r : kRows) {
        row = r.id == id ? &r : row;
    }
    if (!row) {
        return std::nullopt;
    }
    FlightPlan plan;
    // Everything below uses this final flip, not the requested one.
    plan.flip = row->inverted ? !flip : flip;
    plan.end = to;
    plan.picture = row->picture;
    plan.sound = row->sound;
    // For a target of (300, 200) and a requested flip of false, the inverted flip is true: the
    // second picture stands at (287, 214) and the flight lands at (200, 215).
    if (id == INTERACT_PHIZ::CHIKEN) {
        plan.second = plan.flip ? eng::Vec2{to.x - 13, to.y + 14} : eng::Vec2{to.x + 12, to.y + 14};
        plan.end = plan.flip ? eng::Vec2{to.x - 100, to.y + 15} : eng::Vec2{to.x + 100, to.y + 15};
    } else if (id == INTERACT_PHIZ::BUCKET) {
        // Unflipped, a target of (300, 200) gives a landing point of (220, 270).
        plan.end = plan.flip ? eng::Vec2{to.x + 80, to.y + 70} : eng::Vec2{to.x - 80, to.y + 70};
    } else if (id == INTERACT_PHIZ::FISH) {
        // This slows the skeletal animation only; the flight still takes FLIGHT_TIME.
        plan.speed = FISH_SPEED;
    }
    return plan;
}

// From (0, 0) to (500, 200) the control points are (0, 100) and (300, 300), so the picture leaves
// straight up and comes down onto the target.
eng::BezierConfig InteractPhizManager::getBezierConfig(const eng::Vec2& from, const eng::Vec2& end) {
    eng::BezierConfig c;
    c.controlPoint1 = {from.x, from.y + CURVE_RISE};
    c.controlPoint2 = {from.x + (end.x - from.x) * 3 / 5, end.y + CURVE_RISE};
    c.endPosition = end;
    return c;
}

std::shared_ptr<eng::Node> InteractPhizManager::getArmatureAnimation(const std::string& name) {
    auto armature = eng::Armature::create(name);
    armature->setName(ANIMATION_NAME);
    // The throw counts from here, before the node is on any layer. The callback owns the ticket
    // and the armature owns the callback, so destroying the armature early also counts the throw
    // off.
    auto ticket = std::make_shared<Ticket>(state_);
    armature->getAnimation().setMovementEventCallFunc(
        [ticket](eng::Armature* self, eng::MovementEventType type, const std::string&) {
            if (type != eng::MovementEventType::COMPLETE) {
                return;
            }
            ticket->end();
            // Removed on the next step, not from inside its own animation's update.
            self->runAction(eng::RemoveSelf::create());
        });
    return armature;
}

std::vector<std::shared_ptr<eng::Node>>
InteractPhizManager::playArmatureAnimation(const eng::Vec2& from, const eng::Vec2& to, int id, bool flip) {
    const auto plan = flightPlan(to, id, flip);
    const auto names = GameTxt::list("phizStrings");
    // Checked before any node is made, so a refused id changes no count and raises no event. Ids
    // start at 1, hence names[id - 1] below.
    if (!plan || static_cast<std::size_t>(id) > names.size()) {
        logd("no emoticon " + std::to_string(id), TAG);
        return {};
    }
    const auto armature = std::static_pointer_cast<eng::Armature>(getArmatureAnimation(names[id - 1]));
    armature->getAnimation().setSpeedScale(plan->speed);
    // The animation stands at the target itself, which differs from plan->end for the chicken and
    // the bucket.
    armature->setPosition(to);
    armature->setVisible(false);
    if (plan->flip) {
        armature->setScaleX(-1);
    }
    std::vector<std::shared_ptr<eng::Node>> nodes = {armature};
    std::shared_ptr<eng::Sprite> second;
    if (plan->second) {
        second = eng::Sprite::create(GameRes::path(kChickenSecond));
        second->setPosition(*plan->second);
        second->setFlippedX(plan->flip);
        nodes.push_back(second);
    }
    const auto flying = eng::Sprite::create(GameRes::path(plan->picture));
    flying->setName(FLYING_NAME);
    flying->setPosition(from);
    flying->setFlippedX(plan->flip);
    nodes.push_back(flying);
    // Weak, so that the flying picture's action does not keep the animation, and with it the
    // ticket, alive after the layer is torn down. Without a second picture, weakSecond is empty
    // and its lock gives null.
    const std::weak_ptr<eng::Armature> weakArmature = armature;
    const std::weak_ptr<eng::Sprite> weakSecond = second;
    const std::string sound = plan->sound;
    // The landing steps run only if the picture is still running its action after the flight;
    // RemoveSelf comes last, once the callback has shown the animation.
    flying->runAction(
        eng::Sequence::create(eng::BezierTo::create(FLIGHT_TIME, getBezierConfig(from, plan->end)),
                              eng::CallFunc::create([weakArmature, weakSecond, sound] {
                                  MusicPlayer::get().playMyEffect(sound);
                                  if (const auto a = weakArmature.lock()) {
                                      a->setVisible(true);
                                      a->getAnimation().playWithIndex(0, 0);
                                  }
                                  if (const auto s = weakSecond.lock()) {
                                      s->removeFromParent();
                                  }
                              }),
                              eng::RemoveSelf::create()));
    return nodes;
}
