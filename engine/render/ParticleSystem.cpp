/*
 * Emits, moves and draws short-lived textured quads. onEnter() schedules update() and onExit()
 * stops it, so particles advance only while the node is entered. Each update first adds the
 * particles that are due, then ages and moves all of them and drops the expired ones. draw()
 * derives size, spin and colour from each particle's age and sends everything as one triangle
 * list. Settings start from defaults and can be read from a JSON file by create().
 */
#include "engine/render/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "engine/render/DrawContext.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderPaths.h"
#include "engine/render/TextureCache.h"

namespace eng {

ParticleSystem::ParticleSystem() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithTotalParticles(int count) {
    auto p = std::make_shared<ParticleSystem>();
    p->setTotalParticles(count);
    return p;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    auto p = std::make_shared<ParticleSystem>();
    std::string path = RenderPaths::resolve(file);
    nlohmann::json j;
    if (!path.empty()) {
        std::ifstream in(path);
        // With exceptions turned off, a syntax error yields a discarded value, which the check
        // below catches.
        j = nlohmann::json::parse(in, nullptr, false);
    }
    if (path.empty() || j.is_discarded() || !j.is_object()) {
        renderLogOnce("particle:" + file, TAG,
                      "missing or malformed particle file \"" + file + "\": defaults used");
        // The caller gets a working system with default settings, not null, when the file cannot
        // be used.
        return p;
    }
    // A missing key or a value of the wrong type falls back to the default without a message.
    auto num = [&](const char* k, float def) {
        return j.contains(k) && j[k].is_number() ? j[k].get<float>() : def;
    };
    auto vec = [&](const char* k) {
        return j.contains(k) && j[k].is_array() && j[k].size() == 2 && j[k][0].is_number() &&
                       j[k][1].is_number()
                   ? Vec2{j[k][0].get<float>(), j[k][1].get<float>()}
                   : Vec2{};
    };
    // Anything but an array of four gives opaque white. Within an array, a component that is not a
    // number becomes 255 and the others are clamped, so 300 becomes 255 and -5 becomes 0.
    auto col = [&](const char* k) {
        if (!j.contains(k) || !j[k].is_array() || j[k].size() != 4)
            return Color4B::WHITE;
        auto c = [&](int i) {
            return static_cast<std::uint8_t>(
                std::clamp(j[k][i].is_number() ? j[k][i].get<int>() : 255, 0, 255));
        };
        return Color4B(c(0), c(1), c(2), c(3));
    };
    if (j.contains("texture") && j["texture"].is_string())
        p->setTexture(j["texture"].get<std::string>());
    p->total_ = static_cast<int>(num("totalParticles", 20));
    p->duration_ = num("duration", 0.5f);
    p->life_ = num("life", 1.f);
    p->lifeVar_ = num("lifeVar", 0.f);
    p->angle_ = num("angle", 90.f);
    p->angleVar_ = num("angleVar", 0.f);
    p->speed_ = num("speed", 100.f);
    p->speedVar_ = num("speedVar", 0.f);
    p->gravity_ = vec("gravity");
    p->posVar_ = vec("positionVar");
    p->startSize_ = num("startSize", 20.f);
    p->startSizeVar_ = num("startSizeVar", 0.f);
    // The end size defaults to the start size, so startSize must be read first. A file without
    // endSize keeps its particles at a constant nominal size.
    p->endSize_ = num("endSize", p->startSize_);
    p->endSizeVar_ = num("endSizeVar", 0.f);
    p->startSpin_ = num("startSpin", 0.f);
    p->startSpinVar_ = num("startSpinVar", 0.f);
    p->endSpin_ = num("endSpin", 0.f);
    p->endSpinVar_ = num("endSpinVar", 0.f);
    p->startColor_ = col("startColor");
    p->endColor_ = col("endColor");
    p->additive_ = j.contains("additive") && j["additive"].is_boolean() && j["additive"].get<bool>();
    return p;
}

void ParticleSystem::setTexture(const std::string& image) {
    setTexture(TextureCache::getInstance().addImage(image));
}

void ParticleSystem::resetSystem() {
    // The check has to come before the clear: only particles that existed can vanish from the
    // picture.
    if (!particles_.empty())
        Redraw::mark();
    particles_.clear();
    active_ = true;
    elapsed_ = 0.f;
    // emitted_ is the number of particles due so far, with its fraction; emittedCount_ is the
    // number actually born. Both restart together, as update() compares them.
    emitted_ = 0.f;
    emittedCount_ = 0;
}

// Returns a random offset between -v and v, so a speed of 100 with a variance of 20 ends up
// between 80 and 120.
float ParticleSystem::var(float v) {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(rng_) * v;
}

void ParticleSystem::emitOne() {
    Particle q;
    q.pos = {var(posVar_.x), var(posVar_.y)};
    // Angles are in degrees, counter-clockwise from the right with y up, so 90 sends a particle
    // straight up.
    float a = (angle_ + var(angleVar_)) * static_cast<float>(M_PI) / 180.f;
    float sp = speed_ + var(speedVar_);
    q.vel = {std::cos(a) * sp, std::sin(a) * sp};
    // The lower bound keeps draw() from dividing an age by a life of zero.
    q.life = std::max(0.01f, life_ + var(lifeVar_));
    q.size0 = std::max(0.f, startSize_ + var(startSizeVar_));
    q.size1 = std::max(0.f, endSize_ + var(endSizeVar_));
    q.spin0 = startSpin_ + var(startSpinVar_);
    q.spin1 = endSpin_ + var(endSpinVar_);
    particles_.push_back(q);
    ++emittedCount_;
}

void ParticleSystem::update(float dt) {
    if (dt < 0)
        return;
    // Particles that move (or are about to be born or to die) are a changed picture.
    if (active_ || !particles_.empty())
        Redraw::mark();
    if (active_) {
        elapsed_ += dt;
        // Zero duration makes all particles due at once. A positive one spreads them evenly: 20
        // particles over 0.5 s make 4 due after 0.1 s. A negative one runs endlessly at total_ per
        // lifetime: 20 particles with a life of 2 s make 10 due per second.
        if (duration_ == 0.f) {
            emitted_ = static_cast<float>(total_);
        } else if (duration_ > 0.f) {
            emitted_ = total_ * std::min(1.f, elapsed_ / duration_);
        } else {
            emitted_ += dt * total_ / std::max(0.01f, life_);
        }
        // Only the endless mode also limits the live particles to total_; a timed burst stops when
        // its due count is reached.
        while (emittedCount_ < static_cast<int>(emitted_) &&
               (duration_ < 0 ? getParticleCount() < total_ : true))
            emitOne();
        // Without this the backlog would build up at the cap and burst out as soon as old
        // particles die.
        if (duration_ < 0 && emittedCount_ < static_cast<int>(emitted_))
            emittedCount_ = static_cast<int>(emitted_); // at the cap: drop what could not be emitted
        // Emission ends only when the time is up and the full count has been born; live particles
        // keep moving after that.
        if (duration_ >= 0.f && elapsed_ >= duration_ && emittedCount_ >= total_)
            active_ = false;
    }
    // Velocity changes before position, so gravity already acts on this step's movement. Particles
    // born in this update are moved by the full dt as well.
    for (Particle& q : particles_) {
        q.age += dt;
        q.vel += gravity_ * dt;
        q.pos += q.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.life; });
    // Removal comes last because it can release the parent's hold on this node.
    if (autoRemove_ && isFinished() && getParent())
        removeFromParent();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The scheduled callback holds a weak pointer, so it does not keep the node alive. The lock
    // inside it does so for the length of one update, which matters when update() removes the node
    // from its parent.
    std::weak_ptr<Node> self = weak_from_this();
    scheduleUpdate(
        [self](float dt) {
            if (auto n = self.lock())
                static_cast<ParticleSystem*>(n.get())->update(dt);
        },
        "particles");
}

void ParticleSystem::onExit() {
    // The key must match the one given to scheduleUpdate in onEnter().
    unschedule("particles");
    Node::onExit();
}

void ParticleSystem::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    if (!texture_ || particles_.empty() || displayed.a == 0)
        return;
    std::vector<DrawVertex> v;
    std::vector<int> idx;
    v.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    // A particle's size is its width, and the height follows the image: with a 64 x 32 texture,
    // size 20 draws 20 x 10.
    float aspect = static_cast<float>(texture_->height()) / std::max(1, texture_->width());
    // The subtraction is done in int, so a falling channel works too: from 200 to 100 at t = 0.25
    // gives 175.
    auto lerp8 = [](std::uint8_t a, std::uint8_t b, float t) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
    };
    for (const Particle& q : particles_) {
        float t = std::clamp(q.age / q.life, 0.f, 1.f);
        // Half the current width, as the corners are laid around the centre: from 20 to 10 at half
        // its life, a particle is 15 wide and half is 7.5.
        float half = (q.size0 + (q.size1 - q.size0) * t) / 2;
        float spin = (q.spin0 + (q.spin1 - q.spin0) * t) * static_cast<float>(M_PI) / 180.f;
        Color4B c(lerp8(startColor_.r, endColor_.r, t), lerp8(startColor_.g, endColor_.g, t),
                  lerp8(startColor_.b, endColor_.b, t), lerp8(startColor_.a, endColor_.a, t));
        c = c.modulate(displayed);
        float cs = std::cos(spin), sn = std::sin(spin);
        // Corners start at the lower left; the texture rows run downwards, so the lower corners
        // take v = 1.
        const Vec2 corners[4] = {
            {-half, -half * aspect}, {half, -half * aspect}, {half, half * aspect}, {-half, half * aspect}};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        int base = static_cast<int>(v.size());
        for (int k = 0; k < 4; ++k) {
            // Clockwise spin, as node rotation.
            Vec2 p{corners[k].x * cs + corners[k].y * sn, -corners[k].x * sn + corners[k].y * cs};
            v.push_back({q.pos + p, uvs[k], c});
        }
        for (int k : {0, 1, 2, 0, 2, 3})
            idx.push_back(base + k);
    }
    ctx.drawTriangles(texture_.get(), v.data(), v.size(), idx.data(), idx.size(), world,
                      additive_ ? BlendMode::Additive : BlendMode::Normal);
}

} // namespace eng
