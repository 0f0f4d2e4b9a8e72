/*
 * Shows a named animation by choosing a picture from the elapsed time, and drives the clock behind
 * it. keepTicking schedules a per-frame callback that advances the ArmatureAnimation and marks a
 * redraw when its time has moved; draw then only reads the current movement and time. Both onEnter
 * and the animation call keepTicking, as play may come before or after the node enters the scene.
 */
#include "engine/render/Armature.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/render/Label.h"
#include "engine/render/RenderLog.h"
#include "engine/render/SpriteFrameCache.h"

namespace eng {

namespace {
constexpr const char* kTick = "armature";
} // namespace

Armature::Armature(ArmatureData data, bool placeholder)
    : data_(std::move(data)), placeholder_(placeholder), animation_(this) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(data_.size);
}

std::shared_ptr<Armature> Armature::create(const std::string& name) {
    // The constructor takes the data by value, so an armature keeps its own copy whatever later
    // happens to the registry.
    if (const ArmatureData* d = ArmatureDataManager::getInstance().getArmatureData(name))
        return std::make_shared<Armature>(*d, false);
    renderLogOnce("armature-missing:" + name, TAG,
                  "armature \"" + name + "\" is not registered: a placeholder plays");
    ArmatureData d;
    d.name = name;
    // Only index 0 or the name "play" starts this one; play with another name returns false and no
    // callback follows.
    d.movements.push_back({"play", 1.f, false, {}});
    return std::make_shared<Armature>(d, true);
}

void Armature::onEnter() {
    Node::onEnter();
    keepTicking();
}

void Armature::keepTicking() {
    if (!isRunning() || !animation_.isPlaying() || isScheduled(kTick))
        return;
    // Weak, so that the scheduled function does not keep its own node alive.
    std::weak_ptr<Node> self = weak_from_this();
    scheduleUpdate(
        [self](float dt) {
            // Held for the call: a completion callback may remove the armature.
            auto n = self.lock();
            if (!n)
                return;
            auto* armature = static_cast<Armature*>(n.get());
            auto& animation = armature->animation_;
            const float before = animation.getCurrentTime();
            animation.update(dt);
            if (animation.getCurrentTime() != before)
                Redraw::mark();
            // A stopped or paused animation needs no frames until it plays again.
            if (!animation.isPlaying())
                armature->unschedule(kTick);
        },
        kTick);
}

void Armature::onExit() {
    // Only the timer goes: time and the playing flag stay, so entering again carries on from the
    // same point.
    unschedule(kTick);
    Node::onExit();
}

void Armature::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    if (displayed.a == 0)
        return;
    const Size& s = getContentSize();
    const ArmatureMovement* m = animation_.currentMovement();
    if (!m && !data_.movements.empty())
        m = &data_.movements.front();
    if (m && !m->frames.empty()) {
        std::size_t n = m->frames.size();
        // Frames share the duration evenly: with 4 frames over 0.8 s, time 0.5 gives 2.5, so frame
        // 2. At the full 0.8 s the result is 4, which min holds at the last frame, 3.
        std::size_t k =
            std::min(n - 1, static_cast<std::size_t>(animation_.getCurrentTime() / m->duration * n));
        auto frame = SpriteFrameCache::getInstance().frameFor(m->frames[k]);
        Size fs = frame->size();
        Rect dst((s.width - fs.width) / 2, (s.height - fs.height) / 2, fs.width, fs.height);
        ctx.drawQuad(*frame->texture, frame->rect, dst, world, displayed);
        return;
    }
    // No pictures: a translucent box with the armature's name, so the animation is visible.
    ctx.fillRect(Rect(0, 0, s.width, s.height), world, Color4B(40, 40, 60, 150).modulate(displayed));
    const float t = 3.f;
    Color4B edge = Color4B(255, 210, 80, 255).modulate(displayed);
    ctx.fillRect(Rect(0, 0, s.width, t), world, edge);
    ctx.fillRect(Rect(0, s.height - t, s.width, t), world, edge);
    ctx.fillRect(Rect(0, 0, t, s.height), world, edge);
    ctx.fillRect(Rect(s.width - t, 0, t, s.height), world, edge);
    if (!caption_) {
        caption_ =
            Label::createWithSystemFont(data_.name, "", 18, Size(s.width - 8, 0), TextHAlignment::CENTER);
        caption_->setPosition(s.width / 2, s.height / 2);
    }
    // The caption is not a child node, so it is visited by hand, with this node's transform as its
    // parent's.
    caption_->visit(ctx, world, displayed);
}

} // namespace eng
